// The first tutorial of a level: a popup that says how to move, with the game slowed down, until
// the player has steered the joystick for long enough. The steering is counted in real time, so
// the slow motion never makes the player hold longer. Started (and possibly finished early) by
// MoveTutorTrigger zones on the floor; over for good once done, or once the start money was
// collected in an earlier game.
#pragma once

#include "tutorials/SlowMotionTutor.h"

namespace gf {

class MoveTutor : public SlowMotionTutor {
  public:
    template <class F>
    static void Fields(F& f) {
        SlowMotionTutor::Fields(f);
        f("_minMovingTime", &MoveTutor::_minMovingTime, platform::Range(0.0, 60.0));
    }

    void Update() override;

    // Ignored while started or once done.
    void StartTutor() { BeginTutor(); }
    // Ignored while not started.
    void FinishTutor() { EndTutor(); }

    // Real seconds of steering counted so far; kept through the level run.
    float MovingTime() const { return _timer; }

  protected:
    // A player who collected the start money in an earlier game has moved.
    bool IsDoneByProgress() const override;

  private:
    float _minMovingTime = 1.0f;
    float _timer = 0.0f;
};

}  // namespace gf
