// The kinds of items: colours and device kinds with their prices, the Dye and Clothes components
// announcing their changes and destroy requests, and level files naming colours and kinds.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "items/ClothesType.h"
#include "items/ColorType.h"
#include "items/ItemsFixture.h"
#include "platform/level/LevelLoader.h"

namespace gf {
namespace {

using test::ItemsTest;
using Colors = std::vector<ColorType>;

TEST(ClothesTest, EachKindOfDeviceHasItsPrice) {
    EXPECT_EQ(Clothes::GetCostByType(ClothesType::WATCH), 100);
    EXPECT_EQ(Clothes::GetCostByType(ClothesType::GAMEPAD), 500);
    EXPECT_EQ(Clothes::GetCostByType(ClothesType::HEADPHONES), 1000);
    EXPECT_EQ(Clothes::GetCostByType(ClothesType::SMARTPHONES), 2000);
    EXPECT_EQ(Clothes::GetCostByType(ClothesType::CAMERA), 4000);
}

// Valid values run from 0 to 4 in both enumerations, so 5 and -1 test the nearest value past each
// end, and the last two checks show that 4 itself is still accepted. A new kind or colour moves
// the upper limit and these numbers with it.
TEST(ClothesTest, AKindOrColourOutsideItsEnumerationIsOutOfRange) {
    EXPECT_THROW(Clothes::GetCostByType(static_cast<ClothesType>(5)), std::out_of_range);
    EXPECT_THROW(Clothes::GetCostByType(static_cast<ClothesType>(-1)), std::out_of_range);
    EXPECT_THROW(ClothesIndex(static_cast<ClothesType>(5)), std::out_of_range);
    EXPECT_THROW(ColorIndex(static_cast<ColorType>(5)), std::out_of_range);
    EXPECT_THROW(ColorIndex(static_cast<ColorType>(-1)), std::out_of_range);
    EXPECT_EQ(ColorIndex(ColorType::ORANGE), 4u);
    EXPECT_EQ(ClothesIndex(ClothesType::CAMERA), 4u);
}

class ItemKindsTest : public ItemsTest {};

// ChangeColor does not compare the new colour with the current one: two calls with GREEN give two
// events. A listener must therefore cope with hearing the same colour again.
TEST_F(ItemKindsTest, AComponentAnnouncesEveryColourItIsGivenEvenAnUnchangedOne) {
    auto& dye = *world.CreateObject("Component")->AddComponent<Dye>();
    EXPECT_EQ(dye.Color(), ColorType::NONE);
    std::vector<ColorType> heard;
    dye.ChangeColorEvent.Subscribe([&heard](ColorType c) { heard.push_back(c); });

    dye.ChangeColor(ColorType::GREEN);
    dye.ChangeColor(ColorType::GREEN);

    EXPECT_EQ(dye.Color(), ColorType::GREEN);
    EXPECT_EQ(heard, (Colors{ColorType::GREEN, ColorType::GREEN}));
}

TEST_F(ItemKindsTest, ADeviceAnnouncesEveryKindAndKeepsTheVeryColourListItIsGiven) {
    auto& clothes = *world.CreateObject("Device")->AddComponent<Clothes>();
    EXPECT_EQ(clothes.Type(), ClothesType::WATCH);
    // A new device has a null list, which is not the same as an empty one; code that reads
    // Colors() has to allow for it.
    EXPECT_EQ(clothes.Colors(), nullptr);
    std::vector<ClothesType> kinds;
    std::vector<const std::vector<ColorType>*> lists;
    clothes.ChangeTypeEvent.Subscribe([&kinds](ClothesType t) { kinds.push_back(t); });
    // The raw pointers are kept so that the check at the end compares identity: a copy with equal
    // colours would have another address and fail.
    clothes.ChangeColorEvent.Subscribe([&lists](const ColorList& l) { lists.push_back(l.get()); });

    const auto machineColors = std::make_shared<const Colors>(Colors{ColorType::RED});
    clothes.ChangeType(ClothesType::CAMERA);
    clothes.ChangeType(ClothesType::CAMERA);
    clothes.ChangeColors(machineColors);

    EXPECT_EQ(clothes.Type(), ClothesType::CAMERA);
    EXPECT_EQ(kinds, (std::vector<ClothesType>{ClothesType::CAMERA, ClothesType::CAMERA}));
    EXPECT_EQ(clothes.Colors().get(), machineColors.get()) << "shared, not copied";
    EXPECT_EQ(lists, (std::vector<const Colors*>{machineColors.get()}));
}

TEST_F(ItemKindsTest, ColourListsMatchOnlyWithTheSameColoursInTheSameOrder) {
    struct Case {
        const char* what;
        // The optional separates a device that was never given a list (nullopt) from one that
        // holds an empty list. The two behave differently: an empty list matches an empty wish,
        // while a missing list does not match even that.
        std::optional<Colors> device;
        Colors wanted;
        bool matches;
    };
    const auto R = ColorType::RED, B = ColorType::BLUE, N = ColorType::NONE;
    const std::vector<Case> cases = {
        {"same colours, same order", Colors{R, B}, {R, B}, true},
        {"same colours, other order", Colors{B, R}, {R, B}, false},
        {"a shorter list", Colors{R}, {R, B}, false},
        {"an empty slot still counts", Colors{R, N}, {R}, false},
        {"empty lists", Colors{}, {}, true},
        {"no list yet", std::nullopt, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CollectableItem& item = Device("Device", ClothesType::WATCH, c.device);
        EXPECT_EQ(item.gameObject().GetComponent<Clothes>()->HasColors(c.wanted), c.matches);
    }
}

// The cost is the kind's price times the number of colours other than NONE, but at least one
// price. GAMEPAD with GREEN and BLUE gives 500 × 2 = 1000, and WATCH with RED and NONE gives 100 ×
// 1 = 100. SMARTPHONES with two NONE slots still costs 2000, and HEADPHONES without a list still
// costs 1000.
TEST_F(ItemKindsTest, ADeviceSellsForItsKindsPriceForEachColourItCarries) {
    struct Case {
        ClothesType type;
        Colors colors;  // empty: no list set
        int cost;
    };
    const std::vector<Case> cases = {
        {ClothesType::WATCH, {ColorType::RED, ColorType::NONE}, 100},
        {ClothesType::GAMEPAD, {ColorType::GREEN, ColorType::BLUE}, 1000},
        {ClothesType::CAMERA, {ColorType::ORANGE, ColorType::RED}, 8000},
        {ClothesType::SMARTPHONES, {ColorType::NONE, ColorType::NONE}, 2000},
        {ClothesType::HEADPHONES, {}, 1000},
    };
    for (const Case& c : cases) {
        // Each round adds another object named "Device" to the same world, so the test keeps the
        // reference it gets here instead of looking the device up by name.
        auto& clothes = *world.CreateObject("Device")->AddComponent<Clothes>();
        clothes.ChangeType(c.type);
        // With no colours in the case, ChangeColors is not called and the list stays null, so the
        // HEADPHONES case checks that Cost() works without one.
        if (!c.colors.empty())
            clothes.ChangeColors(std::make_shared<const Colors>(c.colors));
        EXPECT_EQ(clothes.Cost(), c.cost) << static_cast<int>(c.type);
    }
}

TEST_F(ItemKindsTest, DestroyAsksTheFactoryAndDoesNothingElse) {
    CollectableItem& component = Component("Component", ColorType::RED);
    CollectableItem& device = Device("Device", ClothesType::GAMEPAD, Colors{ColorType::RED});
    Dye& dye = *component.gameObject().GetComponent<Dye>();
    Clothes& clothes = *device.gameObject().GetComponent<Clothes>();

    // Nobody made them: the requests go unheard and the items stay.
    dye.Destroy();
    clothes.Destroy();
    // Frames are run before the check so that a destruction put off to a later moment would also
    // have taken effect and be noticed.
    Frames();
    EXPECT_EQ(world.Find("Component"), &component.gameObject());
    EXPECT_EQ(world.Find("Device"), &device.gameObject());

    // Pointers to void let one list hold requests from both component types, so the final
    // comparison checks the senders, their order and that each asked once. The two calls made
    // before subscribing must not turn up here.
    std::vector<const void*> requests;
    dye.DestroyEvent.Subscribe([&requests](Dye& d) { requests.push_back(&d); });
    clothes.DestroyEvent.Subscribe([&requests](Clothes& c) { requests.push_back(&c); });
    dye.Destroy();
    clothes.Destroy();
    Frames();

    EXPECT_EQ(requests, (std::vector<const void*>{&dye, &clothes}));
    EXPECT_FALSE(component.gameObject().destroyed()) << "only the listener destroys";
}

// Colours and kinds are written in the level as the names of their enumerators. The tray's
// "./Slot" path refers to its own child, which stands at (0, 1, 0), and since the tray gives no
// position of its own, that is also where an item in the slot is expected in the world.
TEST_F(ItemKindsTest, ALevelFileNamesColoursKindsAndStackSettings) {
    const auto level = nlohmann::json::parse(R"({
      "objects": [
        { "name": "Red", "components": [
            { "type": "CollectableItem", "_size": 0.4 }, { "type": "Dye", "_color": "RED" }] },
        { "name": "Phone", "components": [
            { "type": "CollectableItem" }, { "type": "Clothes", "_type": "SMARTPHONES" }] },
        { "name": "Tray", "components": [
            { "type": "FixedPositionsItemsStack", "_stackSize": 2, "_addFirst": false,
              "_mixingSpeed": 10, "_lerpSpeedByHeighCurve": [[0, 1], [20, 0.5]],
              "_positionsSet": ["./Slot"], "_refreshPositionsTime": 0 }],
          "children": [{ "name": "Slot", "position": [0, 1, 0] }] }
      ]
    })");
    const platform::Status status = platform::LevelLoader::LoadJson(world, level, "items.json");
    // This has to be an ASSERT: the lookups below dereference what Find and GetComponent return,
    // so the test must stop here if the level did not load.
    ASSERT_TRUE(status.ok()) << status.message();

    auto& red = *world.Find("Red")->GetComponent<CollectableItem>();
    auto& phone = *world.Find("Phone")->GetComponent<CollectableItem>();
    auto& tray = *world.Find("Tray")->GetComponent<FixedPositionsItemsStack>();
    EXPECT_EQ(red.gameObject().GetComponent<Dye>()->Color(), ColorType::RED);
    EXPECT_FLOAT_EQ(red.Size(), 0.4f);
    EXPECT_EQ(phone.gameObject().GetComponent<Clothes>()->Type(), ClothesType::SMARTPHONES);
    EXPECT_EQ(tray.StackSize(), 2);

    // With _addFirst false, Red goes in first and Phone lands behind it. No frame is run between
    // adding and checking, so with _refreshPositionsTime at 0 the phone must already be in its
    // place when AddItem returns.
    tray.AddItem(&red);
    tray.AddItem(&phone);
    EXPECT_EQ(NamesOf(tray), (std::vector<std::string>{"Red", "Phone"})) << "new items at the tail";
    EXPECT_TRUE(test::Near(phone.transform().position(), platform::Vec3(0, 1, 0)))
        << "no glide time";
}

TEST_F(ItemKindsTest, ALevelFileRejectsAColourOutsideTheEnumeration) {
    const auto level = nlohmann::json::parse(R"({
      "objects": [{ "name": "Odd", "components": [{ "type": "Dye", "_color": "PURPLE" }] }]
    })");
    // A bad name comes back as a failed Status, not as an exception. Its message must list the
    // accepted names in the order of the enumeration, so adding or renaming a colour changes the
    // text expected below.
    const platform::Status status = platform::LevelLoader::LoadJson(world, level, "items.json");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("NONE, RED, GREEN, BLUE, ORANGE"), std::string::npos)
        << status.message();
}

}  // namespace
}  // namespace gf
