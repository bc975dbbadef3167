// Small scenes for the upgrade tests: the machine fixture's game, a store that counts its flushes
// (one purchase must reach the disk as one transaction), bodies that walk into zones, and taps on a
// station in front of the camera on a wall clock the test moves.
#pragma once

#include <chrono>
#include <string>

#include "items/Player.h"
#include "platform/input/Input.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "production/MachineFixture.h"

namespace gf::machines_test {

// Hands every call to the test's store and counts the flushes.
class CountingPrefs final : public platform::PrefsStore {
  public:
    CountingPrefs(platform::MemoryPrefsStore& store, int& flushes)
        : _store(store), _flushes(flushes) {}

    bool HasKey(std::string_view key) const override { return _store.HasKey(key); }
    int GetInt(std::string_view key, int defaultValue) const override {
        return _store.GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return _store.GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return _store.GetString(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override { _store.SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { _store.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override {
        _store.SetString(key, value);
    }
    void DeleteKey(std::string_view key) override { _store.DeleteKey(key); }
    void DeleteAll() override { _store.DeleteAll(); }
    platform::Status Flush() override {
        ++_flushes;
        return _store.Flush();
    }
    std::vector<platform::PrefEntry> Entries() const override { return _store.Entries(); }

  private:
    platform::MemoryPrefsStore& _store;
    int& _flushes;
};

class UpgradeTest : public MachineTest {
  protected:
    // The machine fixture's game on a counting store.
    void StartCounted(json objects) {
        StartGame(std::move(objects));
        world.SetPrefs(std::make_unique<CountingPrefs>(saved, flushes));
    }

    int Coins() const { return GameVariables::Instance()->CoinsCount(); }

    // A body with a Player marker (disabled: its own wiring is not needed here).
    platform::GameObject& MakePlayer(const std::string& name, Vec3 at) {
        platform::GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<platform::BoxCollider>();
        o->AddComponent<platform::Body>();
        o->AddComponent<Player>()->SetEnabled(false);
        return *o;
    }

    // Presses the middle of the screen for `seconds` of wall-clock time.
    void Tap(double seconds) {
        const platform::Vec2 middle = world.screenSize() * 0.5f;
        world.input().PointerDown(middle);
        Frames(1);
        wall += std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(seconds));
        world.input().PointerUp(middle);
        Frames(1);
    }
    void UseTestWallClock() {
        world.time().SetWallClock([this] { return wall; });
    }

    static json CameraObject() {
        return {
            {"name", "Camera"}, {"position", {0, 0, -10}}, {"components", {{{"type", "Camera"}}}}};
    }

    int flushes = 0;
    std::chrono::system_clock::time_point wall{std::chrono::seconds(1'000'000)};
};

}  // namespace gf::machines_test
