// Worlds for the tests of the game-run shell, on the shared world fixture: the small shell scene
// (the run-wide singletons with the start, win and lose popups, the overlay and the fade), clicks
// on buttons through the UI pointer pass, and a recorder that writes the
// run's bus events into the world's log, so that log lines and events can be read in one order.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "WorldFixture.h"
#include "core/EventManager.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/GameEventsHandler.h"
#include "core/GameVariables.h"
#include "core/LevelsManager.h"
#include "core/StatModule.h"
#include "platform/app/AnalyticsRecorder.h"
#include "platform/app/World.h"
#include "platform/base/Log.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "ui/Fade.h"
#include "ui/Popup.h"
#include "ui/UIController.h"

namespace gf::test {

using Lines = std::vector<std::string>;

// Writes "event start", "event win", "event lose" and "event level N" into a world's log.
class RunRecorder {
  public:
    explicit RunRecorder(platform::Log& log) : _log(log) {
        EventManager::AddListener(this, &RunRecorder::OnStart);
        EventManager::AddListener(this, &RunRecorder::OnOver);
        EventManager::AddListener(this, &RunRecorder::OnLevel);
    }
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;
    ~RunRecorder() {
        EventManager::RemoveListener(this, &RunRecorder::OnStart);
        EventManager::RemoveListener(this, &RunRecorder::OnOver);
        EventManager::RemoveListener(this, &RunRecorder::OnLevel);
    }

  private:
    void OnStart(GameStartEvent&) { _log.Line("event start"); }
    void OnOver(GameOverEvent& e) { _log.Line(e.IsWin ? "event win" : "event lose"); }
    void OnLevel(ChangeLevelNumberEvent& e) {
        _log.Line("event level " + std::to_string(e.CurrentLevelNumber));
    }

    platform::Log& _log;
};

// The shell: singletons under "Game", popups under "UI". Every popup opens after 0.25 s, starts
// closing 0.25 s after a close request and takes 0.5 s to close. Buttons sit apart on the screen.
inline constexpr const char* kShellLevel = R"({
  "objects": [
    { "name": "Game", "children": [
      { "name": "GameVariables", "components": [ { "type": "GameVariables" } ] },
      { "name": "GameController", "components": [ { "type": "GameController" } ] },
      { "name": "UIController", "components": [ { "type": "UIController",
          "_startPopup": "UI/StartPopup", "_winPopup": "UI/WinPopup",
          "_losePopup": "UI/LosePopup", "_overlay": "UI/Overlay" } ] },
      { "name": "Fade", "components": [ { "type": "Fade", "_isOn": true,
          "_image": "UI/FadeImage" } ] },
      { "name": "StatModule", "components": [ { "type": "StatModule" } ] }
    ] },
    { "name": "UI", "children": [
      { "name": "StartPopup", "active": false, "components": [ { "type": "StartPopup",
          "_body": "./Body", "_openDelay": 0.25, "_closeDelay": 0.25, "_closeAnimDuration": 0.5,
          "_animators": [ "./Body" ], "_startGameButton": "./Body/StartButton" } ],
        "children": [ { "name": "Body", "components": [ { "type": "Animator" } ], "children": [
          { "name": "StartButton", "components": [ { "type": "UiRect",
              "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5] }, { "type": "UiButton" } ] } ] } ] },
      { "name": "WinPopup", "active": false, "components": [ { "type": "WinPopup",
          "_body": "./Body", "_openDelay": 0.25, "_closeDelay": 0.25, "_closeAnimDuration": 0.5,
          "_animators": [ "./Body" ], "_restartGameButton": "./Body/WinRestartButton",
          "_nextGameButton": "./Body/NextButton", "_addCoinsButton": "./Body/AddCoinsButton" } ],
        "children": [ { "name": "Body", "components": [ { "type": "Animator" } ], "children": [
          { "name": "WinRestartButton", "components": [ { "type": "UiRect",
              "anchorMin": [0.25, 0.8], "anchorMax": [0.25, 0.8] }, { "type": "UiButton" } ] },
          { "name": "NextButton", "components": [ { "type": "UiRect",
              "anchorMin": [0.75, 0.8], "anchorMax": [0.75, 0.8] }, { "type": "UiButton" } ] },
          { "name": "AddCoinsButton", "components": [ { "type": "UiRect",
              "anchorMin": [0.5, 0.6], "anchorMax": [0.5, 0.6] }, { "type": "UiButton" } ] }
        ] } ] },
      { "name": "LosePopup", "active": false, "components": [ { "type": "LosePopup",
          "_body": "./Body", "_openDelay": 0.25, "_closeDelay": 0.25, "_closeAnimDuration": 0.5,
          "_animators": [ "./Body" ], "_restartGameButton": "./Body/LoseRestartButton" } ],
        "children": [ { "name": "Body", "components": [ { "type": "Animator" } ], "children": [
          { "name": "LoseRestartButton", "components": [ { "type": "UiRect",
              "anchorMin": [0.5, 0.7], "anchorMax": [0.5, 0.7] }, { "type": "UiButton" } ] } ] } ] },
      { "name": "Overlay", "active": false, "components": [ { "type": "Popup",
          "_body": "./Body", "_openDelay": 0.25, "_closeDelay": 0.25, "_closeAnimDuration": 0.5 } ],
        "children": [ { "name": "Body", "children": [
          { "name": "OverlayRestartButton", "components": [ { "type": "UiRect",
              "anchorMin": [0.9, 0.1], "anchorMax": [0.9, 0.1] }, { "type": "UiButton" },
              { "type": "RestartButton", "_restartGameButton": "." } ] } ] } ] },
      { "name": "FadeImage", "components": [ { "type": "UiImage", "color": [0, 0, 0, 1] } ] }
    ] }
  ]
})";

class ShellTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ASSERT_EQ(GameController::Instance(), nullptr) << "an earlier test left its singletons";
        ASSERT_EQ(UIController::Instance(), nullptr);
        ASSERT_EQ(Fade::Instance(), nullptr);
        ASSERT_EQ(StatModule::Instance(), nullptr);
        ASSERT_EQ(LevelsManager::Instance(), nullptr);
    }

    // Loads a level snippet written as JSON text; a test fails at once if it does not load.
    void Load(const std::string& json, const std::string& file = "test.json") {
        WorldFixture::Load(nlohmann::json::parse(json), file);
    }

    void LoadShell() { Load(kShellLevel, "shell.json"); }
    // A later launch: the first game was begun in an earlier one.
    void MarkFirstGamePlayed() { saved.SetInt(GameController::IsNoFirstGameSaveKey, 1); }

    // Presses and releases the pointer on a button, over two frames.
    void Click(const std::string& buttonPath) {
        const platform::UiRect* rect = Obj(buttonPath).GetComponent<platform::UiRect>();
        ASSERT_NE(rect, nullptr) << buttonPath << " has no rectangle";
        const platform::Vec2 centre = rect->ScreenRect().Center();
        world.input().PointerDown(centre);
        world.Step(kFrame);
        world.input().PointerUp(centre);
        world.Step(kFrame);
    }

    float FadeAlpha() const { return Get<platform::UiImage>("UI/FadeImage").color().w; }

    platform::AnalyticsRecorder& Analytics() {
        return dynamic_cast<platform::AnalyticsRecorder&>(world.analytics());
    }

    // The log since the last call.
    Lines TakeLog() {
        Lines lines = world.log().Lines();
        world.log().ClearLines();
        return lines;
    }

    RunRecorder run{world.log()};
};

}  // namespace gf::test
