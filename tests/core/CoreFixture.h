// A tiny world for the tests of the game's core: an in-memory preferences store the test can look
// into, the GameVariables on an object of its own, and a recorder of the totals' bus events.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "WorldFixture.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameEventsHandler.h"
#include "core/GameVariables.h"
#include "platform/app/World.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryPrefsStore.h"

namespace gf::test {

// Writes each broadcast of the totals' events as a line: "level 3", "coins 12/5", "extra 10/0"
// (total/level run).
class BusRecorder {
  public:
    BusRecorder() {
        EventManager::AddListener(this, &BusRecorder::OnLevel);
        EventManager::AddListener(this, &BusRecorder::OnCoins);
        EventManager::AddListener(this, &BusRecorder::OnExtraCoins);
    }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;
    ~BusRecorder() {
        EventManager::RemoveListener(this, &BusRecorder::OnLevel);
        EventManager::RemoveListener(this, &BusRecorder::OnCoins);
        EventManager::RemoveListener(this, &BusRecorder::OnExtraCoins);
    }

    // The lines since the last call.
    std::vector<std::string> Take() { return std::exchange(_lines, {}); }

  private:
    void OnLevel(ChangeLevelNumberEvent& e) {
        _lines.push_back("level " + std::to_string(e.CurrentLevelNumber));
    }
    void OnCoins(ChangeCoinsCountEvent& e) { _lines.push_back("coins " + Pair(e)); }
    void OnExtraCoins(ChangeExtraCoinsCountEvent& e) { _lines.push_back("extra " + Pair(e)); }

    template <class E>
    static std::string Pair(const E& e) {
        return std::to_string(e.TotalValue) + "/" + std::to_string(e.LevelValue);
    }

    std::vector<std::string> _lines;
};

using StoredInts = std::map<std::string, int>;

class CoreTest : public WorldFixture {
  protected:
    GameVariables& CreateGameVariables(const std::string& objectName = "GameVariables") {
        return *world.CreateObject(objectName)->AddComponent<GameVariables>();
    }

    // One frame in which `key` goes down and up again.
    void Press(platform::Key key) {
        world.input().KeyDown(key);
        world.input().KeyUp(key);
        Frames();
    }

    static void StartRun() { EventManager::Broadcast(GameEventsHandler::GameStartEvent()); }
    static void EndRun() { EventManager::Broadcast(GameEventsHandler::GameOverEvent()); }

    // Everything in the store; the game only ever stores ints.
    StoredInts Stored() const {
        StoredInts ints;
        for (const platform::PrefEntry& e : saved.Entries())
            ints[e.key] = std::get<int>(e.value);
        return ints;
    }

    BusRecorder bus;
};

}  // namespace gf::test
