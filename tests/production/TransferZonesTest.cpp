// The transfer zones, with real trigger physics: carriers on moving bodies walk into a zone, stand
// in it and walk out again, while the zone hands items over one per cooldown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/base/Log.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "production/DyeResource.h"
#include "production/GetItemArea1.h"
#include "production/ShelfFixture.h"

namespace gf::test {
namespace {

using C = ColorType;

// Moves carriers through trigger zones and checks what changes hands and how fast. A test loads a
// zone, places carriers inside or outside it, and steps the world so that physics reports the
// contact; only then can items move. Output zones fill carriers from a stack, while board, shelf
// and waste zones empty them into a resource, a shelf or a point where the item is destroyed.
// Times noted on each count change go to ExpectOnePerCooldown, which checks the pace apart from
// the totals.
const Vec3 kInside(0.0f);
// The box of a zone at the origin reaches 1 unit each way, so a carrier here is well clear of it,
// and also of the shelf's zone around x = 10.
const Vec3 kOutside(20, 0, 0);

// A 2 m trigger box at `at` carrying the zone component described by `zone`.
json ZoneObject(const std::string& name, json zone, Vec3 at = Vec3(0.0f),
                json children = json::array()) {
    // The zone component follows its collider on the same object, and `zone` must bring its own
    // "type".
    return {
        {"name", name},
        {"position", {at.x, at.y, at.z}},
        {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}}, zone}},
        {"children", children}};
}

class TransferZonesTest : public DeviceSceneTest {
  protected:
    // An output stack "Output" holding `count` components, emptied by a GetItemArea "Zone".
    ItemsStack& LoadOutputZone(int count, json zoneFields = json::object(),
                               const std::string& type = "GetItemArea") {
        // These three fields are written over whatever the caller passed, so zoneFields can add
        // filters but cannot change the type, the stack or the cooldown.
        zoneFields["type"] = type;
        zoneFields["itemsStack"] = "/Output";
        zoneFields["_takeItemCollDown"] = 0.2;
        Load(
            {{"objects",
              {{{"name", "Output"}, {"components", {{{"type", "ItemsStack"}, {"_stackSize", 10}}}}},
               ZoneObject("Zone", zoneFields)}}});
        auto& output = *world.Find("Output")->GetComponent<ItemsStack>();
        // The stack is filled after loading and holds 10, so count must stay within that.
        for (int i = 0; i < count; ++i)
            output.AddItem(&MakeComponent(C::RED));
        return output;
    }
    std::vector<std::string> ZoneLog() {
        std::vector<std::string> lines;
        // Keeps only exact matches, in the order logged, so other log lines cannot disturb the
        // comparison.
        for (const std::string& line : world.log().Lines()) {
            if (line == "IN" || line == "OUT" || line == "AddCollector" ||
                line == "RemoveCollector")
                lines.push_back(line);
        }
        return lines;
    }
};

// Every gap between two hand-overs is one cooldown, give or take a frame and a physics step.
void ExpectOnePerCooldown(std::vector<double> times, double cooldown) {
    // Works on its own copy. With fewer than two times there is no gap to check and the function
    // passes, so callers check the number of items separately.
    std::sort(times.begin(), times.end());
    for (std::size_t i = 1; i < times.size(); ++i) {
        const double gap = times[i] - times[i - 1];
        // With a cooldown of 0.2 and 60 frames a second, gaps from about 0.183 to 0.237 seconds
        // pass. The 0.02 allows for the physics step and the 1e-4 for rounding.
        EXPECT_GE(gap, cooldown - kFrame - 1e-4) << "hand-over " << i;
        EXPECT_LE(gap, cooldown + kFrame + 0.02 + 1e-4) << "hand-over " << i;
    }
}

TEST_F(TransferZonesTest, ACarrierAtAnOutputTakesOneItemPerCooldownUntilItWalksOut) {
    ItemsStack& output = LoadOutputZone(8);
    // Room for 10 with only 8 on offer, so the carrier's capacity never ends the transfer.
    TestCarrier& carrier = MakeCarrier("Player", kOutside, 10);
    auto& times = Watch(carrier);
    Frames(5);
    EXPECT_TRUE(times.empty()) << "nothing reaches a carrier outside the zone";

    MoveTo(carrier, kInside);
    // The first item comes on contact and five more follow at 0.2 second steps, the last about 1.0
    // second later. That makes 6, with the seventh not yet due.
    Seconds(1.2f);
    EXPECT_EQ(carrier.stack->Count(), 6);
    ExpectOnePerCooldown(times, 0.2);

    MoveTo(carrier, kOutside);
    // Long enough for five more items if the zone still counted the carrier as inside.
    Seconds(1.0f);
    EXPECT_EQ(carrier.stack->Count(), 6);
    EXPECT_EQ(output.Count(), 2);
}

TEST_F(TransferZonesTest, TwoCarriersInOneOutputNeverReceiveTwoItemsWithinOneCooldown) {
    LoadOutputZone(8);
    TestCarrier& first = MakeCarrier("First", kInside, 10);
    // Half a unit off centre is still inside the box, so both carriers compete for the same items.
    TestCarrier& second = MakeCarrier("Second", Vec3(0.5f, 0, 0), 10);
    std::vector<double> both;
    // Both stacks write into one list, because the cooldown belongs to the zone and not to a
    // carrier: the merged times must keep the gap.
    for (TestCarrier* c : {&first, &second})
        c->stack->ChangeItemsCountEvent.Subscribe([&] { both.push_back(world.time().time()); });

    // Eight items need seven gaps, 1.4 seconds at the nominal cooldown and about 1.66 at the
    // widest gap allowed.
    Seconds(1.7f);
    EXPECT_EQ(first.stack->Count() + second.stack->Count(), 8);
    ExpectOnePerCooldown(both, 0.2);
}

TEST_F(TransferZonesTest, AFullCarrierStartsNoCooldownAndTheNextCarrierIsServedAtOnce) {
    ItemsStack& output = LoadOutputZone(3);
    TestCarrier& full = MakeCarrier("Full", kOutside, 1);  // reported first: older body
    full.AddItem(&MakeComponent(C::BLUE));
    TestCarrier& empty = MakeCarrier("Empty", kOutside, 5);
    MoveTo(full, kInside);
    MoveTo(empty, kInside);

    Frames(3);  // the enter step, then the first stay step
    // Three frames are about 0.05 seconds, far less than the cooldown. Had the full carrier
    // started one, the empty carrier would still hold nothing.
    EXPECT_EQ(empty.stack->Count(), 1);
    EXPECT_EQ(full.stack->Count(), 1);
    EXPECT_EQ(output.Count(), 2);
}

TEST_F(TransferZonesTest, TheOutputFiltersServeOnlyCarriersOfTheirKind) {
    struct Row {
        bool onlyDye, onlyClothes, carriesDye, carriesClothes, served;
    };
    // With no filter any carrier is served, even one that collects neither kind. With both filters
    // on, collecting components alone is not enough.
    const Row rows[] = {
        {false, false, false, false, true}, {true, false, true, false, true},
        {true, false, false, true, false},  {false, true, false, true, true},
        {false, true, true, false, false},  {true, true, true, false, false},
    };
    for (const Row& row : rows) {
        // The rows reuse the same object names, so the previous zone and carrier must be gone
        // before the next load.
        world.DestroyAll();
        LoadOutputZone(1, {{"_onlyDye", row.onlyDye}, {"_onlyClothes", row.onlyClothes}});
        TestCarrier& carrier = MakeCarrier("Carrier", kInside, 5);
        carrier.dyeCollecting = row.carriesDye;
        carrier.clothesCollecting = row.carriesClothes;
        // Ten frames cover the contact and the first hand-over. The stack holds one item, so the
        // result is 0 or 1.
        Frames(10);
        EXPECT_EQ(carrier.stack->Count(), row.served ? 1 : 0)
            << "onlyDye " << row.onlyDye << ", onlyClothes " << row.onlyClothes
            << ", carrier takes components " << row.carriesDye << ", devices "
            << row.carriesClothes;
    }
}

TEST_F(TransferZonesTest, AOneCarrierOutputServesTheLastInAndFallsBackWhenItIsFull) {
    ItemsStack& output = LoadOutputZone(6, json::object(), "GetItemArea1");
    auto& zone = *world.Find("Zone")->GetComponent<GetItemArea1>();
    int statusChanges = 0;
    zone.CollectingStatusChangedEvent.Subscribe([&] { ++statusChanges; });
    // The capacities decide the sequence: two items fill the early carrier and one fills the late
    // one.
    TestCarrier& early = MakeCarrier("Early", kOutside, 2);
    TestCarrier& late = MakeCarrier("Late", kOutside, 1);
    std::vector<std::string> served;
    early.stack->ChangeItemsCountEvent.Subscribe([&] { served.push_back("early"); });
    late.stack->ChangeItemsCountEvent.Subscribe([&] { served.push_back("late"); });

    MoveTo(early, kInside);
    Frames(3);
    EXPECT_EQ(zone.ItemCollector(), &early);
    EXPECT_TRUE(zone.IsCollecting());
    MoveTo(late, kInside);
    Frames(3);
    EXPECT_EQ(zone.ItemCollector(), &late) << "the carrier that came last is served";

    Seconds(1.0f);
    // The early carrier gets one item before the late one arrives. The late one takes over and is
    // full after one, then the early one gets its second. Three of the six items remain.
    EXPECT_EQ(served, (std::vector<std::string>{"early", "late", "early"}));
    EXPECT_EQ(zone.ItemCollector(), nullptr) << "both were dropped once full";
    EXPECT_FALSE(zone.IsCollecting());
    EXPECT_EQ(output.Count(), 3);

    MoveTo(early, kOutside);
    MoveTo(late, kOutside);
    Frames(3);
    // A full carrier is removed while still inside, so its later exit logs OUT without a second
    // RemoveCollector.
    EXPECT_EQ(ZoneLog(),
              (std::vector<std::string>{"IN", "AddCollector", "IN", "AddCollector",
                                        "RemoveCollector", "RemoveCollector", "OUT", "OUT"}));
    // A lower bound only, for the start and the end of collecting; changes in between are left
    // open.
    EXPECT_GE(statusChanges, 2);
}

TEST_F(TransferZonesTest, ACarrierLeavingAOneCarrierOutputIsRemovedAndTheEarlierOneServed) {
    // Both carriers below have room for 5, so in these few frames neither is dropped for being
    // full and only walking out can remove one.
    LoadOutputZone(6, json::object(), "GetItemArea1");
    auto& zone = *world.Find("Zone")->GetComponent<GetItemArea1>();
    TestCarrier& early = MakeCarrier("Early", kInside, 5);
    Frames(3);
    TestCarrier& late = MakeCarrier("Late", kInside, 5);
    Frames(3);
    EXPECT_EQ(zone.ItemCollector(), &late);
    // Drops the lines from entering, so that the comparison below sees the exit alone.
    world.log().ClearLines();

    MoveTo(late, kOutside);
    Frames(3);
    EXPECT_EQ(zone.ItemCollector(), &early);
    // This carrier was still being served when it left, so its exit logs the removal too.
    EXPECT_EQ(ZoneLog(), (std::vector<std::string>{"OUT", "RemoveCollector"}));
}

class BoardZoneTest : public TransferZonesTest {
  protected:
    // `tints`: how many colours, from the first, the zone has a tint for.
    DyeResource& LoadBoardZone(ColorType color, int components, int tints = 5) {
        // Tint i has a red channel of 0.1 * i, so the label's colour tells which entry was used:
        // 0.1 for RED, 0.3 for BLUE.
        json colors = json::array();
        for (int i = 0; i < tints; ++i)
            colors.push_back({0.1 * i, 0, 0, 1});
        // The text and the image sit on one object, so _textField and _image share a path.
        Load({{"objects",
               {{{"name", "Board"},
                 {"components",
                  {{{"type", "ItemsStack"}, {"_stackSize", 10}},
                   {{"type", "DyeResource"}, {"_resourceStack", "."}}}}},
                {{"name", "Label"}, {"components", {{{"type", "UiText"}}, {{"type", "UiImage"}}}}},
                ZoneObject("Zone", {{"type", "ExtractDyeItemArea"},
                                    {"_resource", "/Board"},
                                    {"_extractItemCollDown", 0.2},
                                    {"_textField", "/Label"},
                                    {"_image", "/Label"},
                                    {"_colorsSet", colors}})}}});
        DyeResource& board = *world.Find("Board")->GetComponent<DyeResource>();
        // Set before the components are added, so that they match the board's colour from the
        // start.
        board.SetColor(color);
        for (int i = 0; i < components; ++i)
            board.AddRes(*MakeComponent(color).gameObject().GetComponent<Dye>());
        // Tests read the label straight after this helper, so a frame runs first.
        Frames(1);
        return board;
    }
    const platform::UiText& Text() const {
        return *world.Find("Label")->GetComponent<platform::UiText>();
    }
    // Items go on in list order, so the last colour given ends up on top of the pile.
    TestCarrier& CarrierWith(std::vector<ColorType> colors) {
        TestCarrier& carrier = MakeCarrier("Carrier", kOutside, 10);
        for (ColorType color : colors)
            carrier.AddItem(&MakeComponent(color));
        return carrier;
    }
};

TEST_F(BoardZoneTest, TheBoardShowsCountAndCapacityInItsColourAfterEveryChange) {
    DyeResource& board = LoadBoardZone(C::RED, 3);
    EXPECT_EQ(Text().text(), "3/10");
    EXPECT_EQ(Text().color(), platform::Vec4(0.1f, 0, 0, 1));
    EXPECT_EQ(world.Find("Label")->GetComponent<platform::UiImage>()->color(),
              platform::Vec4(0.1f, 0, 0, 1));

    // No frame is stepped between these changes and the checks, so the label must be updated
    // within each call.
    board.SetMaxResourceCount(12);
    EXPECT_EQ(Text().text(), "3/12");
    board.SpendRes();
    EXPECT_EQ(Text().text(), "2/12");
    board.SetColor(C::BLUE);
    EXPECT_EQ(Text().color(), platform::Vec4(0.3f, 0, 0, 1));
}

TEST_F(BoardZoneTest, ABoardInAColourTheZoneHasNoTintForIsShownUntintedAndStillWorks) {
    // A single tint covers only NONE, at index 0; BLUE would need index 3, past the end of the
    // list.
    DyeResource& board = LoadBoardZone(C::BLUE, 2, /*tints=*/1);
    EXPECT_EQ(Text().text(), "2/10");
    // White with full alpha, which leaves the label untinted.
    EXPECT_EQ(Text().color(), platform::Vec4(1.0f));
    TestCarrier& carrier = CarrierWith({C::BLUE});
    MoveTo(carrier, kInside);
    Seconds(0.5f);
    EXPECT_EQ(Text().text(), "3/10");
    // Back to a colour that has a tint, to show that the miss before it did not stop later
    // updates.
    board.SetColor(C::NONE);
    EXPECT_EQ(Text().color(), platform::Vec4(0.0f, 0, 0, 1)) << "the one colour with a tint";
}

TEST_F(BoardZoneTest, ACarrierHandsOverOnlyComponentsOfTheBoardsColour) {
    LoadBoardZone(C::RED, 3);
    // The colours alternate, so after the top red one a blue one covers the next red: the zone has
    // to look past items it cannot use.
    TestCarrier& carrier = CarrierWith({C::BLUE, C::RED, C::BLUE, C::RED});
    MoveTo(carrier, kInside);
    Seconds(1.0f);
    // Three on the board plus the two red ones from the carrier.
    EXPECT_EQ(Text().text(), "5/10");
    EXPECT_EQ(carrier.stack->Count(), 2);
    Dye* left = nullptr;
    EXPECT_FALSE(carrier.stack->TryExtract(left, C::RED)) << "only the blue ones stay";
}

TEST_F(BoardZoneTest, AFullBoardTakesNothing) {
    DyeResource& board = LoadBoardZone(C::GREEN, 9);
    // The capacity is lowered to the nine already held. The carrier brings the board's own colour,
    // so being full is the only ground for refusing it.
    board.SetMaxResourceCount(9);
    TestCarrier& carrier = CarrierWith({C::GREEN});
    MoveTo(carrier, kInside);
    Seconds(0.5f);
    EXPECT_EQ(carrier.stack->Count(), 1);
    EXPECT_EQ(Text().text(), "9/9");
}

// Starts from the shelf scene instead of a bare zone; the helpers outside the classes above still
// serve both.
class ShelfZoneTest : public ShelfSceneTest {};

TEST_F(ShelfZoneTest, AShelfTakesDevicesOfItsKindInItsColoursOrInItsFirstColourAlone) {
    LoadShelfScene();  // GAMEPAD, 4 places
    Printer().SetColors({C::RED, C::GREEN});
    struct Row {
        ClothesType kind;
        std::vector<ColorType> colors;
        bool taken;
    };
    // The colours are compared by position. The full pair passes, and so does the first colour
    // followed by NONE. The swapped pair fails, as does a list of one entry: the missing second
    // colour has to be written as NONE.
    const Row rows[] = {
        {ClothesType::GAMEPAD, {C::RED, C::GREEN}, true},
        {ClothesType::GAMEPAD, {C::RED, C::NONE}, true},
        {ClothesType::GAMEPAD, {C::GREEN, C::RED}, false},
        {ClothesType::GAMEPAD, {C::RED, C::BLUE}, false},
        {ClothesType::GAMEPAD, {C::GREEN, C::NONE}, false},
        {ClothesType::GAMEPAD, {C::RED}, false},
        {ClothesType::WATCH, {C::RED, C::GREEN}, false},
    };
    const Vec3 zone = world.Find("Shelf/Body/Zone")->transform().position();
    // Two of the rows are accepted and the shelf has four places, so lack of room never decides a
    // result.
    for (const Row& row : rows) {
        TestCarrier& carrier = MakeCarrier("Carrier", kOutside, 5);
        carrier.AddItem(
            MakeDevice(row.kind, row.colors).gameObject().GetComponent<CollectableItem>());
        const int before = Shelf().ClothesCount();
        MoveTo(carrier, zone);
        // Longer than two cooldowns, so a matching device has time to move.
        Seconds(0.5f);
        MoveTo(carrier, kOutside);
        Frames(3);
        // The shelf is not emptied between rows, so the difference is checked and not the total.
        EXPECT_EQ(Shelf().ClothesCount() - before, row.taken ? 1 : 0)
            << static_cast<int>(row.kind) << " with " << row.colors.size() << " colours, first "
            << static_cast<int>(row.colors[0]);
        world.Destroy(&carrier.gameObject());
    }
}

TEST_F(ShelfZoneTest, AShelfWhoseDeviceMachineHasNoColoursYetTakesNothing) {
    // The shelf itself is created; only the printer that supplies its colours is not.
    LoadShelfScene({.printerCreated = false});
    ASSERT_TRUE(Shelf().IsCreated());
    ASSERT_EQ(Shelf().Colors(), nullptr);
    TestCarrier& carrier = MakeCarrier("Carrier", kOutside, 5);
    // WATCH is the kind a shelf reports before its printer is created, so the kind matches and
    // only the missing colours can cause the refusal.
    carrier.AddItem(MakeDevice(ClothesType::WATCH, {C::RED, C::NONE})
                        .gameObject()
                        .GetComponent<CollectableItem>());
    MoveTo(carrier, world.Find("Shelf/Body/Zone")->transform().position());
    Seconds(0.5f);
    EXPECT_EQ(Shelf().ClothesCount(), 0);
    EXPECT_EQ(carrier.stack->Count(), 1);
}

TEST_F(ShelfZoneTest, AFullShelfTakesNothingAndAShelfWithRoomTakesOnePerCooldown) {
    LoadShelfScene();
    TestCarrier& carrier = MakeCarrier("Carrier", kOutside, 10);
    auto& times = Watch(carrier);
    for (int i = 0; i < 6; ++i)
        carrier.AddItem(MakeDevice(ClothesType::GAMEPAD, {C::RED, C::NONE})
                            .gameObject()
                            .GetComponent<CollectableItem>());
    // Loading the carrier changed its count too, and those times would spoil the gaps.
    times.clear();
    MoveTo(carrier, world.Find("Shelf/Body/Zone")->transform().position());
    // Four devices need three gaps, about 0.6 seconds. The rest of the time shows that the full
    // shelf leaves the last two alone.
    Seconds(1.5f);
    EXPECT_EQ(Shelf().ClothesCount(), 4);
    EXPECT_EQ(carrier.stack->Count(), 2);
    ExpectOnePerCooldown(times, 0.2);
}

TEST_F(ShelfZoneTest, CarriersStandingInZonesWithNothingToMoveAllocateNothing) {
#if defined(GF_CAN_COUNT_ALLOCATIONS)
    LoadShelfScene();
    const auto output = [](const std::string& type) {
        return json{{"type", type}, {"itemsStack", "/Output"}, {"_takeItemCollDown", 0.2}};
    };
    // A second load on top of the shelf scene. The output stack stays empty, so the two output
    // zones have nothing to give. The zones stand 10 apart so that each carrier touches just one.
    Load({{"objects",
           {{{"name", "Output"}, {"components", {{{"type", "ItemsStack"}, {"_stackSize", 4}}}}},
            ZoneObject("Get", output("GetItemArea"), Vec3(0, 0, 30)),
            ZoneObject("GetOne", output("GetItemArea1"), Vec3(0, 0, 40)),
            ZoneObject("Waste", {{"type", "DestroyItemsArea"}, {"_destroyItemPoint", "."}},
                       Vec3(0, 0, 50))}}});
    TestCarrier& atShelf =
        MakeCarrier("AtShelf", world.Find("Shelf/Body/Zone")->transform().position(), 5);
    // A watch at a gamepad shelf is refused on each attempt, so this zone goes on looking through
    // a pile without moving anything.
    atShelf.AddItem(MakeDevice(ClothesType::WATCH, {C::RED, C::NONE})
                        .gameObject()
                        .GetComponent<CollectableItem>());
    // These carriers hold nothing, so the waste zone at z = 50 has nothing to take.
    for (float z : {30.0f, 40.0f, 50.0f})
        MakeCarrier("Carrier", Vec3(0, 0, z), 5);
    // Lets the contacts begin before counting, so one-time work on entering is not measured.
    Frames(10);
    EXPECT_EQ(AllocationsIn([&] { Frames(60); }), 0);
    // The watch is still there, so the count was taken while nothing moved.
    EXPECT_EQ(atShelf.stack->Count(), 1);
#else
    GTEST_SKIP() << "allocations are counted through the AddressSanitizer allocator";
#endif
}

class WasteZoneTest : public TransferZonesTest {};

TEST_F(WasteZoneTest, ACarrierLosesOneItemPerCooldownAndEachFliesToTheWastePointAndVanishes) {
    Load({{"objects",
           {ZoneObject("Waste",
                       {{"type", "DestroyItemsArea"},
                        {"_extractItemCollDown", 0.2},
                        {"_destroyItemPoint", "./Point"},
                        {"_moveItemDuration", 0.3}},
                       Vec3(0.0f), {{{"name", "Point"}, {"position", {0, 0, 5}}}})}}});
    TestCarrier& carrier = MakeCarrier("Carrier", kOutside, 10);
    auto& times = Watch(carrier);
    for (int i = 0; i < 5; ++i)
        carrier.AddItem(&MakeComponent(C::RED, "Item" + std::to_string(i)));
    // Discards the times noted while the carrier was being loaded.
    times.clear();

    MoveTo(carrier, kInside);
    // Stops in the frame the first item leaves, so the frame counts below start with its flight.
    while (carrier.stack->Count() == 5)
        Frames(1);
    // The top of the pile (the last added) goes first and flies towards the point.
    platform::GameObject* flying = world.Find("Item4");
    ASSERT_NE(flying, nullptr);
    const float startDistance = glm::distance(flying->transform().position(), Vec3(0, 0, 5));
    // Nine frames are 0.15 seconds, half of the 0.3 second flight, so the distance must have
    // shrunk clearly; 60 percent leaves some slack.
    Frames(9);
    EXPECT_LT(glm::distance(flying->transform().position(), Vec3(0, 0, 5)), startDistance * 0.6f);
    // Now 21 frames, or 0.35 seconds, have passed since the take, just over the flight time, so
    // the item must be gone.
    Frames(12);
    EXPECT_EQ(world.Find("Item4"), nullptr);

    // The fifth item leaves about 0.8 seconds after the first and flies for 0.3. With the 0.35
    // seconds already spent, this wait covers both.
    Seconds(1.2f);
    EXPECT_EQ(carrier.stack->Count(), 0);
    ExpectOnePerCooldown(times, 0.2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(world.Find("Item" + std::to_string(i)), nullptr) << i;
}

TEST_F(WasteZoneTest, ADeviceThatGoesWithItsReplacedFactoryOnTheWayEndsItsFlight) {
    LoadFactoryScene({ZoneObject("Waste",
                                 {{"type", "DestroyItemsArea"},
                                  {"_extractItemCollDown", 0.2},
                                  {"_destroyItemPoint", "./Point"},
                                  {"_moveItemDuration", 0.3}},
                                 Vec3(0.0f), {{{"name", "Point"}, {"position", {0, 0, 5}}}})});
    TestCarrier& carrier = MakeCarrier("Carrier", kOutside, 10);
    carrier.AddItem(MakeDevice(ClothesType::WATCH, {C::RED, C::NONE})
                        .gameObject()
                        .GetComponent<CollectableItem>());
    MoveTo(carrier, kInside);
    while (carrier.stack->Count() == 1)
        Frames(1);
    // About 0.03 of the 0.3 seconds of flight, so the device is destroyed while the zone is still
    // moving it.
    Frames(2);  // on its way

    // A newer factory replaces the old one, which goes with every device under it.
    Load({{"objects", {FactoryObject("NewerFactory")}}});
    ASSERT_EQ(world.Find("Factory"), nullptr);
    // Outlasts the rest of the flight, so the zone passes the moment it would have ended without
    // touching the destroyed device.
    Seconds(0.5f);

    // The zone goes on working for the newer factory's devices.
    carrier.AddItem(MakeDevice(ClothesType::WATCH, {C::RED, C::NONE})
                        .gameObject()
                        .GetComponent<CollectableItem>());
    // The new device is a child of the newer factory, so the child count below shows whether it
    // was destroyed.
    ASSERT_EQ(world.Find("NewerFactory")->childCount(), 1u);
    // The carrier never left the zone; one second covers the cooldown and the flight.
    Seconds(1.0f);
    EXPECT_EQ(carrier.stack->Count(), 0);
    EXPECT_EQ(world.Find("NewerFactory")->childCount(), 0u) << "the second device vanished";
}

TEST_F(WasteZoneTest, AFlightCutShortByTheZoneGoingDestroysItsItemAtOnce) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*cut)(platform::World&, platform::GameObject& zone);
    };
    const Case cases[] = {
        {"zone hidden",
         [](platform::World&, platform::GameObject& zone) { zone.SetActive(false); }},
        {"zone destroyed",
         [](platform::World& w, platform::GameObject& zone) { w.Destroy(&zone); }},
    };
    for (const Case& c : cases) {
        // Each case gets a world of its own, so the fixture's helpers, which act on its own world,
        // are not used and the carrier is built by hand.
        platform::World w;
        ASSERT_TRUE(
            platform::LevelLoader::LoadJson(
                w,
                {{"objects",
                  {ZoneObject("Waste",
                              {{"type", "DestroyItemsArea"},
                               {"_destroyItemPoint", "./Point"},
                               {"_moveItemDuration", 1.0}},
                              Vec3(0.0f), {{{"name", "Point"}, {"position", {0, 0, 5}}}})}}},
                "waste.json")
                .ok());
        platform::GameObject* carrierObject = w.CreateObject("Carrier");
        carrierObject->transform().SetPosition(kOutside);
        carrierObject->AddComponent<platform::Body>();
        carrierObject->AddComponent<platform::BoxCollider>();
        auto* stack = carrierObject->AddComponent<ItemsStack>();
        stack->SetStackSize(4);
        auto* carrier = carrierObject->AddComponent<TestCarrier>();
        // Hand the carrier its stack before the first AddItem below.
        carrier->stack = stack;
        platform::GameObject* item = w.CreateObject("Item");
        item->AddComponent<CollectableItem>()->SetSize(0.2f);
        carrier->AddItem(item->GetComponent<CollectableItem>());
        carrierObject->transform().SetPosition(kInside);
        // Ends as soon as the item has left the carrier, or after 60 steps; the assertion after
        // the loop tells the two apart.
        for (int i = 0; i < 60 && stack->Count() == 1; ++i)
            w.Step(kFrame);
        ASSERT_EQ(stack->Count(), 0) << c.what;
        // One step into a flight of a full second, so the item must still exist. This proves that
        // the cut below happens in mid-flight.
        w.Step(kFrame);
        ASSERT_NE(w.Find("Item"), nullptr) << c.what << ": still on its way";

        c.cut(w, *w.Find("Waste"));
        // A single step is far short of the remaining flight, so the item can only have gone
        // because its zone did.
        w.Step(kFrame);
        EXPECT_EQ(w.Find("Item"), nullptr) << c.what;
    }
}

}  // namespace
}  // namespace gf::test
