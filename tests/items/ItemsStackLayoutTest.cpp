// Where stacks put their items, frame by frame: a pile closes a fixed share of the way to each
// item's height every frame and follows its stack; slots glide their items over the refresh time
// after each change, then leave them alone.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "items/ItemsFixture.h"

namespace gf {
namespace {

using platform::Quat;
using platform::Vec3;
using test::ItemsTest;
using test::kFrame;
using test::Near;
using test::StackConfig;

class PileLayoutTest : public ItemsTest {
  protected:
    // A pile at (1, 0, 2), turned 90° about the vertical, holding a (0.5 high), b (0.25 high)
    // and c, added in that order; the items start at the origin.
    ItemsStack& LoadedPile(const StackConfig& config = {}) {
        ItemsStack& pile = Pile(config);
        pile.transform().SetPosition(kPilePosition);
        pile.transform().SetRotation(kPileRotation);
        for (auto [name, size] : {std::pair{"a", 0.5f}, {"b", 0.25f}, {"c", 1.0f}})
            pile.AddItem(&Plain(name, size));
        return pile;
    }
    Vec3 At(const char* name) const { return world.Find(name)->transform().position(); }

    const Vec3 kPilePosition{1.0f, 0.0f, 2.0f};
    const Quat kPileRotation = platform::QuatFromEulerDegrees(Vec3(0.0f, 90.0f, 0.0f));
};

TEST_F(PileLayoutTest, ItemsCloseHalfTheWayEachFrameAndRestOnEachOther) {
    LoadedPile();  // 30 × 1/60 s: half the remaining way per frame
    const std::vector<std::pair<const char*, Vec3>> places = {
        {"a", kPilePosition},
        {"b", kPilePosition + Vec3(0, 0.5f, 0)},
        {"c", kPilePosition + Vec3(0, 0.75f, 0)},
    };

    for (int frame = 1; frame <= 4; ++frame) {
        Frames();
        const float left = std::pow(0.5f, static_cast<float>(frame));
        for (const auto& [name, place] : places) {
            SCOPED_TRACE(std::string(name) + " after frame " + std::to_string(frame));
            EXPECT_TRUE(Near(At(name), place * (1.0f - left)));
            EXPECT_TRUE(Near(world.Find(name)->transform().rotation(), kPileRotation))
                << "turned with the pile at once";
        }
    }
    Frames(30);
    for (const auto& [name, place] : places)
        EXPECT_TRUE(Near(At(name), place)) << name;
}

TEST_F(PileLayoutTest, ThePileFollowsItsStackWithALagAndDropsWhatWasTakenOut) {
    ItemsStack& pile = LoadedPile();
    Frames(30);
    CollectableItem* top = nullptr;
    ASSERT_TRUE(pile.TryExtract(top));
    const Vec3 takenAt = top->transform().position();

    const Vec3 moved = kPilePosition + Vec3(4, 0, 0);
    pile.transform().SetPosition(moved);
    Frames();
    EXPECT_TRUE(Near(At("a"), kPilePosition + Vec3(2, 0, 0))) << "half way after one frame";
    Frames(30);

    EXPECT_TRUE(Near(At("a"), moved));
    EXPECT_TRUE(Near(At("b"), moved + Vec3(0, 0.5f, 0)));
    EXPECT_TRUE(Near(top->transform().position(), takenAt)) << "no longer the pile's to move";

    // A pile long at rest still follows its stack, and a new item still glides in.
    Frames(60);
    pile.transform().SetPosition(kPilePosition);
    Frames(30);
    EXPECT_TRUE(Near(At("a"), kPilePosition));
    pile.AddItem(top);
    Frames(30);
    EXPECT_TRUE(Near(top->transform().position(), kPilePosition + Vec3(0, 0.75f, 0)));
}

// An empty pile costs the frame nothing, but an item it takes after frames of standing empty, or
// after being emptied, is laid out from the next frame as ever.
TEST_F(PileLayoutTest, APileLeftEmptyForAWhileLaysOutTheNextItemItTakes) {
    ItemsStack& pile = Pile();
    pile.transform().SetPosition(kPilePosition);
    Frames(3);
    pile.AddItem(&Plain("a", 0.5f));
    Frames();
    EXPECT_TRUE(Near(At("a"), kPilePosition * 0.5f)) << "half way after one frame";

    CollectableItem* taken = nullptr;
    ASSERT_TRUE(pile.TryExtract(taken));
    Frames(3);
    const Vec3 left = At("a");
    pile.AddItem(&Plain("b", 0.25f));
    Frames();
    EXPECT_TRUE(Near(At("b"), kPilePosition * 0.5f)) << "the emptied pile lays out its next item";
    EXPECT_TRUE(Near(At("a"), left)) << "no longer the pile's to move";
}

TEST_F(PileLayoutTest, TheHeightCurveSetsTheSpeedOfEachPlace) {
    // Full speed at the bottom, half at height 0.5 and above (the curve holds its end value).
    LoadedPile({.lerpSpeedByHeight = platform::Curve{{{0.0f, 1.0f}, {0.5f, 0.5f}}, false}});

    Frames();

    EXPECT_TRUE(Near(At("a"), kPilePosition * 0.5f));
    EXPECT_TRUE(Near(At("b"), (kPilePosition + Vec3(0, 0.5f, 0)) * 0.25f));
    EXPECT_TRUE(Near(At("c"), (kPilePosition + Vec3(0, 0.75f, 0)) * 0.25f));
}

TEST_F(PileLayoutTest, APileAddingAtTheBottomPutsTheNewestItemOnTheFloor) {
    LoadedPile({.addFirst = false});
    Frames(60);

    EXPECT_TRUE(Near(At("c"), kPilePosition));
    EXPECT_TRUE(Near(At("b"), kPilePosition + Vec3(0, 1.0f, 0)));
    EXPECT_TRUE(Near(At("a"), kPilePosition + Vec3(0, 1.25f, 0)));
}

TEST_F(PileLayoutTest, AGridPileFillsALayerOfCellsTurnedWithItsStackBeforeStartingTheNext) {
    // Three columns by two rows, 0.4 m by 0.6 m apart; seven items, the fourth the tallest.
    ItemsStack& pile = Pile({.stackSize = 10, .columns = 3, .rows = 2, .cellSize = {0.4f, 0.6f}});
    pile.transform().SetPosition(kPilePosition);
    pile.transform().SetRotation(kPileRotation);
    const std::vector<std::pair<const char*, float>> items = {
        {"a", 0.3f}, {"b", 0.3f}, {"c", 0.3f}, {"d", 0.5f}, {"e", 0.3f}, {"f", 0.3f}, {"g", 0.3f}};
    for (auto [name, size] : items)
        pile.AddItem(&Plain(name, size));
    Frames(60);

    // The newest item is the top of the pile, so the oldest, a, takes the first cell.
    const std::vector<std::pair<const char*, Vec3>> cells = {
        {"a", {-0.4f, 0, -0.3f}},    {"b", {0, 0, -0.3f}}, {"c", {0.4f, 0, -0.3f}},
        {"d", {-0.4f, 0, 0.3f}},     {"e", {0, 0, 0.3f}},  {"f", {0.4f, 0, 0.3f}},
        {"g", {-0.4f, 0.5f, -0.3f}},  // on the layer's tallest item
    };
    for (const auto& [name, local] : cells) {
        const Vec3 place =
            kPilePosition + kPileRotation * Vec3(local.x, 0, local.z) + Vec3(0, local.y, 0);
        EXPECT_TRUE(Near(At(name), place))
            << name << " at " << At(name).x << ", " << At(name).y << ", " << At(name).z;
    }

    // Taken from the top, the pile keeps its cells: the rest stay where they are.
    CollectableItem* top = nullptr;
    ASSERT_TRUE(pile.TryExtract(top));
    EXPECT_EQ(&top->gameObject(), world.Find("g"));
    const Vec3 before = At("f");
    Frames(10);
    EXPECT_TRUE(Near(At("f"), before));
}

// A run of time scales, each held for some frames; then, maybe, item b is moved by hand.
struct TimeScaleRun {
    const char* what;
    std::vector<std::pair<float, int>> scales;  // time scale, frames stepped at it
    bool moveByHand = false;  // then b is put elsewhere and time runs at full speed
};

void PrintTo(const TimeScaleRun& run, std::ostream* out) {
    *out << run.what;
}

class PileUnderTimeScaleTest : public PileLayoutTest,
                               public ::testing::WithParamInterface<TimeScaleRun> {};

TEST_P(PileUnderTimeScaleTest, ItemsStoppedWithTimeGoOnToTheirPlacesAndAMovedItemIsPulledBack) {
    const TimeScaleRun& run = GetParam();
    LoadedPile();
    for (const auto& [scale, frames] : run.scales) {
        world.time().SetTimeScale(scale);
        const Vec3 before = At("b");
        Frames(frames);
        if (scale == 0.0f) {
            EXPECT_EQ(At("b"), before) << "stopped time moves nothing";
        }
    }
    if (run.moveByHand) {
        world.Find("b")->transform().SetPosition(Vec3(-3, 2, 7));
        Frames();
        world.time().SetTimeScale(1.0f);
        Frames(60);
    }

    EXPECT_TRUE(Near(At("a"), kPilePosition));
    EXPECT_TRUE(Near(At("b"), kPilePosition + Vec3(0, 0.5f, 0)));
    EXPECT_TRUE(Near(At("c"), kPilePosition + Vec3(0, 0.75f, 0)));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PileUnderTimeScaleTest,
    ::testing::Values(
        TimeScaleRun{"time stops half-way, then runs again", {{1.0f, 2}, {0.0f, 30}, {1.0f, 60}}},
        TimeScaleRun{"time slows down, then runs again", {{1.0f, 2}, {0.2f, 30}, {1.0f, 60}}},
        TimeScaleRun{"time stops before the first move", {{0.0f, 5}, {1.0f, 60}}},
        TimeScaleRun{"at rest, then b is moved by hand", {{1.0f, 60}}, true},
        TimeScaleRun{"time stops and b is moved by hand", {{1.0f, 2}, {0.0f, 10}}, true}),
    [](const ::testing::TestParamInfo<TimeScaleRun>& info) {
        std::string name;
        for (const char* c = info.param.what; *c != '\0'; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        }
        return name;
    });

class SlotsLayoutTest : public ItemsTest {
  protected:
    const std::vector<Vec3> kSlots = {Vec3(0, 1, 0), Vec3(2, 1, 0), Vec3(4, 1, 0)};
    static constexpr float kRefresh = 0.5f;  // 30 frames

    // Whether each named item sits exactly on its slot, with the slot's rotation.
    void ExpectOnSlots(const std::vector<std::pair<const char*, std::size_t>>& placing) {
        for (const auto& [name, slot] : placing) {
            SCOPED_TRACE(name);
            const platform::Transform& t = world.Find(name)->transform();
            EXPECT_TRUE(Near(t.position(), kSlots[slot]));
            EXPECT_TRUE(Near(t.rotation(), SlotRotation(slot)));
        }
    }
};

TEST_F(SlotsLayoutTest, ItemsGlideToTheirSlotsFrameByFrameAndArriveWhenTheTimeIsUp) {
    FixedPositionsItemsStack& shelf = Slots(kSlots, kRefresh);
    CollectableItem& a = Plain("a");
    shelf.AddItem(&a);
    const auto distance = [&a, this] { return glm::length(a.transform().position() - kSlots[0]); };

    Frames();
    // A thirtieth of the elapsed share of the time: 1/30 of the way in the first frame.
    EXPECT_NEAR(distance(), 29.0f / 30.0f, 1e-4f);
    float last = distance();
    for (int frame = 2; frame < 30; ++frame) {
        Frames();
        EXPECT_LE(distance(), last) << "frame " << frame;
        last = distance();
    }
    EXPECT_LT(last, 1e-3f);
    Frames();

    ExpectOnSlots({{"a", 0}});
}

TEST_F(SlotsLayoutTest, ItemsPastTheLastSlotShareItAndTheNewestTakesSlotZero) {
    FixedPositionsItemsStack& shelf = Slots(kSlots, kRefresh);
    for (const char* name : {"i5", "i4", "i3", "i2", "i1"})
        shelf.AddItem(&Plain(name));

    Frames(31);

    ExpectOnSlots({{"i1", 0}, {"i2", 1}, {"i3", 2}, {"i4", 2}, {"i5", 2}});
    CollectableItem* out = nullptr;
    ASSERT_TRUE(shelf.TryExtract(out));
    EXPECT_EQ(out->gameObject().name(), "i5") << "the tail";
}

TEST_F(SlotsLayoutTest, BetweenChangesNothingMovesTheItems) {
    FixedPositionsItemsStack& shelf = Slots(kSlots, kRefresh);
    CollectableItem& a = Plain("a");
    shelf.AddItem(&a);
    Frames(31);

    a.transform().SetPosition(Vec3(9, 9, 9));
    Frames(60);

    EXPECT_TRUE(Near(a.transform().position(), Vec3(9, 9, 9)));
}

TEST_F(SlotsLayoutTest, AChangeDuringAGlideReplacesItWithOneFromWhereTheItemsAre) {
    FixedPositionsItemsStack& shelf = Slots(kSlots, kRefresh);
    shelf.AddItem(&Plain("a"));
    Frames(10);
    const Vec3 aBefore = world.Find("a")->transform().position();

    shelf.AddItem(&Plain("b"));  // a now belongs on slot 1
    shelf.SetStackSize(4);

    EXPECT_EQ(world.routines().RunningCount(), 1u) << "one glide at a time";
    // Each new glide took its first step from where a was: 1/30 of the way to slot 1, twice.
    const float share = 1.0f - (29.0f / 30.0f) * (29.0f / 30.0f);
    EXPECT_TRUE(
        Near(world.Find("a")->transform().position(), aBefore + (kSlots[1] - aBefore) * share));
    Frames(30);
    EXPECT_EQ(world.routines().RunningCount(), 0u);
    ExpectOnSlots({{"b", 0}, {"a", 1}});
}

TEST_F(SlotsLayoutTest, WithoutRefreshTimeItemsJumpToTheirSlots) {
    FixedPositionsItemsStack& shelf = Slots(kSlots, 0.0f);
    shelf.AddItem(&Plain("a"));
    shelf.AddItem(&Plain("b"));

    ExpectOnSlots({{"b", 0}, {"a", 1}});
}

}  // namespace
}  // namespace gf
