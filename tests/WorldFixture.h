// The world every game test starts from: a preferences store the test keeps (a new world on it is
// the game restarted), level documents loaded through LevelLoader::LoadJson as the game loads
// them, lookups by object path and frames of one length, 1/60 s (and exact frames of 1/64 s for the
// tests that count in frames). The fixtures of the folders
// derive from it and add their scenes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Cat.h"
#include "core/GameVariables.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryPrefsStore.h"
#include "support/Frame.h"

namespace gf::test {

// Hands every call to a store that outlives the world; counts the flushes into `flushes` if given
// (one event must reach the disk as one transaction).
class SharedPrefs final : public platform::PrefsStore {
  public:
    explicit SharedPrefs(platform::MemoryPrefsStore& store, int* flushes = nullptr)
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
        if (_flushes != nullptr)
            ++*_flushes;
        return _store.Flush();
    }
    std::vector<platform::PrefEntry> Entries() const override { return _store.Entries(); }

  private:
    platform::MemoryPrefsStore& _store;
    int* _flushes;
};

// A store whose disk is full: every flush fails until told otherwise.
class FailingFlushStore final : public platform::PrefsStore {
  public:
    bool failFlush = true;

    bool HasKey(std::string_view key) const override { return _values.HasKey(key); }
    int GetInt(std::string_view key, int d) const override { return _values.GetInt(key, d); }
    float GetFloat(std::string_view key, float d) const override {
        return _values.GetFloat(key, d);
    }
    std::string GetString(std::string_view key, std::string_view d) const override {
        return _values.GetString(key, d);
    }
    void SetInt(std::string_view key, int v) override { _values.SetInt(key, v); }
    void SetFloat(std::string_view key, float v) override { _values.SetFloat(key, v); }
    void SetString(std::string_view key, std::string_view v) override { _values.SetString(key, v); }
    void DeleteKey(std::string_view key) override { _values.DeleteKey(key); }
    void DeleteAll() override { _values.DeleteAll(); }
    platform::Status Flush() override {
        return failFlush ? platform::Status::Error("prefs.db: disk full") : platform::Status::Ok();
    }
    std::vector<platform::PrefEntry> Entries() const override { return _values.Entries(); }

  private:
    platform::MemoryPrefsStore _values;
};

class WorldFixture : public ::testing::Test {
  protected:
    WorldFixture() { _world->SetPrefs(std::make_unique<SharedPrefs>(saved)); }

    void SetUp() override {
        ASSERT_EQ(GameVariables::Instance(), nullptr) << "an earlier test left its GameVariables";
    }
    // The world ends with the test, while everything the test made is still there.
    void TearDown() override { _world.reset(); }

    // Ends the world (its objects hear OnDestroy) and starts a new one in its place, on the kept
    // store or on `prefs`: the game restarted. `world` names the new one.
    void RestartWorld(std::unique_ptr<platform::PrefsStore> prefs = nullptr) {
        _world.reset();
        _world.emplace();
        _world->SetPrefs(prefs != nullptr ? std::move(prefs)
                                          : std::make_unique<SharedPrefs>(saved));
    }

    // Loads a level document; the test stops if it does not load.
    // Loads the game's own level file, as it ships; the test stops if it does not load.
    void LoadGame() {
        const platform::Status status =
            platform::LevelLoader::LoadFile(world, Cat(GF_SOURCE_DIR, "/content/game.json"));
        ASSERT_TRUE(status.ok()) << status.message();
    }
    void Load(const nlohmann::json& level, const std::string& file = "test.json") {
        const platform::Status status = platform::LevelLoader::LoadJson(world, level, file);
        ASSERT_TRUE(status.ok()) << status.message();
    }

    platform::GameObject& Obj(const std::string& path) const {
        platform::GameObject* object = world.Find(path);
        if (object == nullptr)
            throw std::runtime_error("no object " + path);
        return *object;
    }
    template <class T>
    T& Get(const std::string& path) const {
        T* component = Obj(path).GetComponent<T>();
        if (component == nullptr)
            throw std::runtime_error("no such component on " + path);
        return *component;
    }
    bool Exists(const std::string& path) const { return world.Find(path) != nullptr; }
    bool Shown(const std::string& path) const { return Obj(path).activeInHierarchy(); }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i)
            world.Step(kFrame);
    }
    // As many frames as fit in `seconds`, rounded to the nearest.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // Frames of 1/64 s, for the tests whose expected values are counted in whole frames (a
    // position after n frames, a timer that ends exactly on a frame): a power of two, so that the
    // frame times add up exactly. Every other test steps with Frames.
    static constexpr float kExactFrame = 1.0f / 64.0f;
    void ExactFrames(int count = 1) {
        for (int i = 0; i < count; ++i)
            world.Step(kExactFrame);
    }
    void ExactSeconds(float seconds) {
        ExactFrames(static_cast<int>(seconds / kExactFrame + 0.5f));
    }

    // The kept store; declared before the world, which writes into it until it ends.
    platform::MemoryPrefsStore saved;

  private:
    std::optional<platform::World> _world{std::in_place};

  protected:
    // The current world. A restart builds the new world in the place of the old one, so this name
    // (and every reference into the world) goes on naming the world of the moment.
    platform::World& world = *_world;
};

}  // namespace gf::test
