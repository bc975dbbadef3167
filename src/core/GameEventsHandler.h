// Holds the single shared instance of each game event. GameController and GameVariables write the
// new values into these instances and hand them to EventManager::Broadcast.
#pragma once

#include "core/GameEvents.h"

namespace gf {

class GameEventsHandler {
  public:
    GameEventsHandler() = delete;

    // All instances are created together on the first call of any of these, and live for the
    // whole process; each call returns the same object.
    static gf::GameStartEvent& GameStartEvent();
    static gf::GameOverEvent& GameOverEvent();
    static gf::ChangeLevelNumberEvent& ChangeLevelNumberEvent();
    static gf::RoomShownEvent& RoomShownEvent();
    static gf::ChangeCoinsCountEvent& ChangeCoinsCountEvent();
    static gf::ChangeExtraCoinsCountEvent& ChangeExtraCoinsCountEvent();
    static gf::ScreenFadeEvent& ScreenFadeEvent();
    static gf::StartPromptEvent& StartPromptEvent();
    static gf::LevelRestartEvent& LevelRestartEvent();
    static gf::FactoryCompleteEvent& FactoryCompleteEvent();
    static gf::SavingStatusEvent& SavingStatusEvent();

  private:
    struct Instances;
    static Instances& All();
};

}  // namespace gf
