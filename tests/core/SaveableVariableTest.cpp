// Saved values: loading once, clamping to the bounds, saving and announcing every assignment, and
// the save keys that keep copies of a template apart.
#include "core/SaveableVariable.h"

#include <gtest/gtest.h>

#include <climits>

#include <optional>
#include <string>
#include <vector>

#include "core/CoreFixture.h"

namespace gf {

// Sets what a level file would set.
struct SaveableVariableTestAccess {
    // Follows a saved integer through its life. Initialize takes the stored value or the default,
    // clamps it, writes it back and announces it; SetValue clamps, stores, commits and announces;
    // a frame initializes the variables nobody has initialized yet. Config stands in for the level
    // file and has to be applied before Initialize, which depends on the name, default and bound.
    // Each variable holds its value in memory apart from the store, where variables with the same
    // key share one entry.
    struct Config {
        std::string valueName;
        int defaultValue = 0;
        // Tests that leave this out accept 0 to 10, so the values they assign have to stay in that
        // range unless clamping is the point.
        int maxValue = 10;
        // When set, the key becomes the parent's name, an underscore and the value name, as in
        // "SpeedBoard_Level".
        bool concatParentName = false;
    };

    static void Configure(SaveableVariable& v, const Config& c) {
        v._valueName = c.valueName;
        v._defaultValue = c.defaultValue;
        v._maxValue = c.maxValue;
        v._concatParentObjectNameToSaveKey = c.concatParentName;
    }
};

namespace {

using Config = SaveableVariableTestAccess::Config;
using Heard = std::vector<int>;
using test::StoredInts;

class SaveableVariableTest : public test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        CreateGameVariables();
    }

    // Leaves the variable uninitialized so that a test can subscribe first and hear the load.
    // Every object is called "Variable", so keys can differ only by value name or parent.
    SaveableVariable& CreateVariable(const Config& config, platform::GameObject* parent = nullptr) {
        auto& v = *world.CreateObject("Variable", parent)->AddComponent<SaveableVariable>();
        SaveableVariableTestAccess::Configure(v, config);
        return v;
    }

    // The subscription holds a reference to the list, so the list must outlive every announcement
    // the variable makes during the test.
    static void Listen(SaveableVariable& v, Heard& heard) {
        v.ValueChangedEvent.Subscribe([&heard](int value) { heard.push_back(value); });
    }
};

TEST_F(SaveableVariableTest, InitializeLoadsTheDefaultIntoAnEmptyStoreAndAnnouncesItOnce) {
    SaveableVariable& speed = CreateVariable({.valueName = "Speed", .defaultValue = 3});
    Heard early, late;
    Listen(speed, early);

    speed.Initialize();
    // Subscribing after the load brings no replay; a late listener has to read Value() for itself.
    Listen(speed, late);

    EXPECT_EQ(speed.Value(), 3);
    EXPECT_EQ(Stored(), (StoredInts{{"Speed", 3}}));
    EXPECT_EQ(early, Heard{3});
    EXPECT_EQ(late, Heard{});
}

TEST_F(SaveableVariableTest, LoadingKeepsTheValueWithinTheBounds) {
    struct Case {
        const char* what;
        std::optional<int> saved;
        int defaultValue, maxValue;
        int loaded;
        bool isToldOnStderr;  // a saved value out of the bounds is; a default is the level's own
    };
    const std::vector<Case> cases = {
        {"default above the bound", std::nullopt, 15, 10, 10, false},
        {"saved value wins over the default", 7, 3, 10, 7, false},
        {"saved above a lowered bound", 12, 0, 10, 10, true},
        {"saved below zero", -2, 0, 10, 0, true},
        {"saved at the int range's end", INT_MIN, 0, 10, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's description doubles as the value name. That gives each case its own key in
        // the store the loop shares, and a text to look for in the error output.
        if (c.saved)
            saved.SetInt(c.what, *c.saved);
        SaveableVariable& v = CreateVariable(
            {.valueName = c.what, .defaultValue = c.defaultValue, .maxValue = c.maxValue});
        Heard heard;
        Listen(v, heard);

        // Only Initialize runs inside the capture, so whatever is found there comes from the load.
        testing::internal::CaptureStderr();
        v.Initialize();
        const std::string errors = testing::internal::GetCapturedStderr();

        EXPECT_EQ(v.Value(), c.loaded);
        // A saved 12 over a bound of 10 is reported by name, while a default of 15 over the same
        // bound is clamped silently.
        EXPECT_EQ(errors.find(c.what) != std::string::npos, c.isToldOnStderr) << errors;
        EXPECT_EQ(Stored()[c.what], c.loaded) << "the loaded value is written back";
        EXPECT_EQ(heard, Heard{c.loaded});
    }
}

TEST_F(SaveableVariableTest, AnAssignmentIsClampedSavedAndAnnouncedEvenWhenUnchanged) {
    SaveableVariable& storage = CreateVariable({.valueName = "Storage", .maxValue = 10});
    storage.Initialize();
    Heard heard;
    Listen(storage, heard);

    // Both ends are crossed by one, the upper bound itself is kept, and the second 4 repeats the
    // value already held.
    const std::vector<std::pair<int, int>> assignedAndKept = {
        {-1, 0}, {11, 10}, {10, 10}, {4, 4}, {4, 4}};
    for (const auto& [assigned, kept] : assignedAndKept) {
        SCOPED_TRACE(assigned);
        heard.clear();
        // Counted afresh for each assignment, so the check below demands exactly one commit per
        // call, even for the repeated 4.
        const int flushes = saved.FlushCount();
        storage.SetValue(assigned);
        EXPECT_EQ(storage.Value(), kept);
        EXPECT_EQ(Stored()["Storage"], kept);
        EXPECT_EQ(saved.FlushCount(), flushes + 1);
        EXPECT_EQ(heard, Heard{kept});
    }
    EXPECT_EQ(storage.MaxValue(), 10);
}

TEST_F(SaveableVariableTest, ASecondInitializeNeitherReloadsNorAnnounces) {
    SaveableVariable& power = CreateVariable({.valueName = "Power", .defaultValue = 2});
    power.Initialize();
    Heard heard;
    Listen(power, heard);
    // Changes the store behind the variable's back: a second load would turn the value into 8 and
    // announce it.
    saved.SetInt("Power", 8);

    power.Initialize();

    EXPECT_EQ(power.Value(), 2);
    EXPECT_EQ(heard, Heard{});
}

TEST_F(SaveableVariableTest, TheVariableInitializesItselfBeforeItsFirstFrameUnlessItsOwnerDid) {
    saved.SetInt("Cashiers", 6);
    SaveableVariable& alone = CreateVariable({.valueName = "Cashiers"});
    SaveableVariable& owned = CreateVariable({.valueName = "Cashiers"});
    Heard heardAlone, heardOwned;
    Listen(alone, heardAlone);
    Listen(owned, heardOwned);
    owned.Initialize();

    // The second frame would expose a start-up that runs twice, as another 6 in either list. The
    // owned variable already announced its 6 before the first frame.
    Frames(2);

    EXPECT_EQ(alone.Value(), 6);
    EXPECT_EQ(heardAlone, Heard{6});
    EXPECT_EQ(heardOwned, Heard{6});
}

TEST_F(SaveableVariableTest, TheParentsNameKeepsCopiesOfATemplateApart) {
    const Config level{.valueName = "Level", .concatParentName = true};
    SaveableVariable& speed = CreateVariable(level, world.CreateObject("SpeedBoard"));
    SaveableVariable& stock = CreateVariable(level, world.CreateObject("StorageBoard"));
    // Has a parent too, but without the flag its key stays the bare "Level".
    SaveableVariable& plain =
        CreateVariable({.valueName = "Level"}, world.CreateObject("PlainBoard"));
    for (SaveableVariable* v : {&speed, &stock, &plain})
        v->Initialize();

    speed.SetValue(2);
    stock.SetValue(5);
    plain.SetValue(7);
    EXPECT_EQ(Stored(),
              (StoredInts{{"SpeedBoard_Level", 2}, {"StorageBoard_Level", 5}, {"Level", 7}}));
    EXPECT_EQ(speed.Value(), 2);

    // A second board of the same name reads and writes the first one's value.
    SaveableVariable& twin = CreateVariable(level, world.CreateObject("SpeedBoard"));
    // The store already holds 2 under "SpeedBoard_Level", so the twin loads that and not its
    // default of 0.
    twin.Initialize();
    EXPECT_EQ(twin.Value(), 2);
    twin.SetValue(9);
    EXPECT_EQ(Stored()["SpeedBoard_Level"], 9);
}

// A first launch writes every default down, and a later one writes back what it loaded: all of
// a frame's start-ups go to the store in one commit, not one each, and an ordinary save made
// meanwhile carries them with it.
TEST_F(SaveableVariableTest, TheValuesRestatedByAFramesStartUpsLandInOneCommit) {
    // Differs from the default of 2 given to all four variables, so a start-up that wrote the
    // default over a saved value would show.
    saved.SetInt("Saved", 4);
    for (const char* name : {"Speed", "Storage", "Power", "Saved"})
        CreateVariable({.valueName = name, .defaultValue = 2});
    const int before = saved.FlushCount();
    Frames();
    EXPECT_EQ(saved.FlushCount(), before + 1);
    EXPECT_EQ(Stored(), (StoredInts{{"Power", 2}, {"Saved", 4}, {"Speed", 2}, {"Storage", 2}}));
    Frames();
    EXPECT_EQ(saved.FlushCount(), before + 1) << "nothing is left to commit";

    SaveableVariable& late = CreateVariable({.valueName = "Late", .defaultValue = 1});
    SaveableVariable& paid = CreateVariable({.valueName = "Paid"});
    // Initializing by hand puts the values in the store but leaves the commit pending.
    late.Initialize();
    paid.Initialize();
    EXPECT_EQ(saved.FlushCount(), before + 1) << "restated values wait for a commit";
    // SetValue commits at once and takes both pending values along, so the count rises by one and
    // the next frame has nothing left to write.
    paid.SetValue(3);
    EXPECT_EQ(saved.FlushCount(), before + 2);
    Frames();
    EXPECT_EQ(saved.FlushCount(), before + 2) << "the save carried the restated value";
    EXPECT_EQ(Stored()["Late"], 1);
    EXPECT_EQ(Stored()["Paid"], 3);
}

}  // namespace
}  // namespace gf
