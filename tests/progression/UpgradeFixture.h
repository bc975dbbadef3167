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

class UpgradeTest : public MachineTest {
  protected:
    // The machine fixture's game on a counting store.
    void StartCounted(json objects) {
        StartGame(std::move(objects));
        world.SetPrefs(std::make_unique<test::SharedPrefs>(saved, &flushes));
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
