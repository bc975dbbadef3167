// The automatic player: plays the room shown as a person would. Called by the runner before each
// frame (as an input script is), it surveys the room (RoomSurvey), takes the next errand from the
// ErrandPlanner and carries it out: it walks the room's player there with its JoystickPathDriver
// (the on-screen stick along a nav-mesh path), stands until the errand is done or nothing changes
// any more, and presses buttons and tap-to-buy stations with the pointer, down in one frame and up
// in the next. It never writes coins or store keys, and moves nothing but through the stick.
//
// It counts the levels it has finished: each rise of the level number, and the completion of the
// factory (FactoryCompleteEvent: the last room's bank full), which counts as finishing the last
// level.
#pragma once

#include <cstdint>

#include "autoplay/Errand.h"
#include "autoplay/ErrandPlanner.h"
#include "autoplay/RoomSurvey.h"
#include "core/GameEvents.h"
#include "platform/base/Math.h"

namespace platform {
class World;
}  // namespace platform

namespace gf {

class AutoPlayer {
  public:
    // Listens for the completion of the factory on the game's bus from now on.
    AutoPlayer();
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Game seconds between two presses of upgrade rows.
    static constexpr double kPressInterval = 0.3;
    // Game seconds between two looks, while serving or fetching, for a machine now affordable.
    static constexpr double kPurchaseLook = 0.5;

    // Plays one step, before the world's next frame.
    void Update(platform::World& world);

    // The level number the game was at when the player first looked, and the levels finished
    // since.
    int startLevel() const { return startLevel_; }
    int levelsFinished() const { return levelsFinished_; }
    // The level the game is at, the completed factory counting as the one after its last room.
    int reachedLevel() const { return startLevel_ + levelsFinished_; }
    const Errand& errand() const { return errand_; }
    std::uint64_t errandsBegun() const { return errandsBegun_; }

  private:
    enum class Phase { Idle, Walking, Standing };

    void CountLevels();
    void OnFactoryComplete(FactoryCompleteEvent& evt);
    void Begin(platform::World& world);
    void Walk(platform::World& world);
    void Stand(platform::World& world);
    // Presses the pointer on `object` now and lets go before the next frame but one.
    bool Press(platform::World& world, platform::ObjectId object);
    // What the errand watches, folded into one number: it changes when something happens.
    std::int64_t Signature(platform::World& world) const;
    void End(platform::World& world, bool avoid);
    // One log line per errand begun: the game time, its kind and the path of its place.
    void LogErrand(platform::World& world) const;

    RoomSurvey survey_;
    ErrandPlanner planner_;
    Errand errand_;
    Phase phase_ = Phase::Idle;
    double standingSince_ = 0.0;
    double changedAt_ = 0.0;
    double pressedAt_ = -1.0;
    double lookedForPurchaseAt_ = 0.0;
    std::int64_t signature_ = 0;
    bool changed_ = false;
    bool pressed_ = false;
    bool releasePending_ = false;
    platform::Vec2 pressPoint_{0.0f};
    std::uint64_t errandsBegun_ = 0;

    bool started_ = false;
    int startLevel_ = 0;
    int lastLevel_ = 0;
    int levelsFinished_ = 0;
    bool factoryCounted_ = false;
};

}  // namespace gf
