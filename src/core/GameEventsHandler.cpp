/*
 * Keeps one object of each bus event in a single static struct and hands out references to its
 * members. A broadcaster writes the fields and broadcasts that same object. The values stay in it
 * afterwards, until the next sender writes over them.
 */
#include "core/GameEventsHandler.h"

namespace gf {

// The gf:: prefix is needed: inside this class the plain names find the accessor functions, which
// hide the event types.
struct GameEventsHandler::Instances {
    gf::GameStartEvent gameStart;
    gf::GameOverEvent gameOver;
    gf::ChangeLevelNumberEvent changeLevelNumber;
    gf::RoomShownEvent roomShown;
    gf::ChangeCoinsCountEvent changeCoinsCount;
    gf::ChangeExtraCoinsCountEvent changeExtraCoinsCount;
    gf::ScreenFadeEvent screenFade;
    gf::StartPromptEvent startPrompt;
    gf::LevelRestartEvent levelRestart;
    gf::FactoryCompleteEvent factoryComplete;
    gf::SavingStatusEvent savingStatus;
};

GameEventsHandler::Instances& GameEventsHandler::All() {
    // Built on first use, so even a caller that runs during static initialization gets constructed
    // events.
    static Instances instances;
    return instances;
}

gf::GameStartEvent& GameEventsHandler::GameStartEvent() {
    return All().gameStart;
}

gf::GameOverEvent& GameEventsHandler::GameOverEvent() {
    return All().gameOver;
}

gf::ChangeLevelNumberEvent& GameEventsHandler::ChangeLevelNumberEvent() {
    return All().changeLevelNumber;
}

gf::RoomShownEvent& GameEventsHandler::RoomShownEvent() {
    return All().roomShown;
}

gf::ChangeCoinsCountEvent& GameEventsHandler::ChangeCoinsCountEvent() {
    return All().changeCoinsCount;
}

gf::ChangeExtraCoinsCountEvent& GameEventsHandler::ChangeExtraCoinsCountEvent() {
    return All().changeExtraCoinsCount;
}

gf::ScreenFadeEvent& GameEventsHandler::ScreenFadeEvent() {
    // Cover and Duration still hold the last fade's values, so a sender sets both before
    // broadcasting.
    return All().screenFade;
}

gf::StartPromptEvent& GameEventsHandler::StartPromptEvent() {
    return All().startPrompt;
}

gf::LevelRestartEvent& GameEventsHandler::LevelRestartEvent() {
    return All().levelRestart;
}

gf::FactoryCompleteEvent& GameEventsHandler::FactoryCompleteEvent() {
    return All().factoryComplete;
}

gf::SavingStatusEvent& GameEventsHandler::SavingStatusEvent() {
    return All().savingStatus;
}

}  // namespace gf
