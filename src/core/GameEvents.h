// The game-wide notifications carried by the EventManager bus. Each type has one shared instance,
// held by GameEventsHandler: the broadcaster writes the new values into it and broadcasts it.
#pragma once

#include <cstdint>

namespace gf {

// Base of every bus event. Events cannot be copied, so a listener that wants to look at an event
// later keeps a reference to the shared instance (and then sees the values of the latest
// broadcast).
struct GameEvent {
    GameEvent() = default;
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;
    virtual ~GameEvent() = default;
};

// A level run has started.
struct GameStartEvent : GameEvent {};

// A level run has ended.
struct GameOverEvent : GameEvent {
    bool IsWin = false;
};

// The level number has been set.
struct ChangeLevelNumberEvent : GameEvent {
    std::int32_t CurrentLevelNumber = 0;
};

// The room of a level is on screen: sent by the room loader once it has shown that level's room
// (behind the old room's curtain), or at once when a new level number keeps the room shown.
struct RoomShownEvent : GameEvent {
    std::int32_t LevelNumber = 0;
};

// The coin count has changed: the saved total and the coins earned in the current level run.
struct ChangeCoinsCountEvent : GameEvent {
    std::int32_t TotalValue = 0;
    std::int32_t LevelValue = 0;
};

// The extra-coin count has changed, as for the coins.
struct ChangeExtraCoinsCountEvent : GameEvent {
    std::int32_t TotalValue = 0;
    std::int32_t LevelValue = 0;
};

// The screen is to be covered (Cover) or uncovered over Duration seconds of real time. Sent by the
// game controller around a restart; the full-screen fade carries it out.
struct ScreenFadeEvent : GameEvent {
    bool Cover = false;
    float Duration = 0.0f;
};

// A restart has covered the screen: what goes back to its start with a restart (the player, to
// where its room placed it) does so now, before the run begins again. Saved progress stays.
struct LevelRestartEvent : GameEvent {};

// The very first game waits for the player: the start popup is to open. Its button starts the run.
struct StartPromptEvent : GameEvent {};

// The bank of the last room is full: there is no room left to open, and the interface says that
// the factory is complete. Sent once per launch that finds it so, or once when it fills.
struct FactoryCompleteEvent : GameEvent {};

// Whether the player's progress is being saved: sent when a save first fails (the disk is full or
// gone) and again when saving works once more, so that the interface can say so meanwhile.
struct SavingStatusEvent : GameEvent {
    bool IsSaving = true;
};

}  // namespace gf
