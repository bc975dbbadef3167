// Device items: the factory that makes them, the material of a colour pair, the model and pile
// height of a kind, and the Colorizer of the shelf previews.
#include <gtest/gtest.h>

#include "items/ItemsStack.h"
#include "platform/render/MeshRenderer.h"
#include "production/ClothesFactory.h"
#include "production/Colorizer.h"
#include "production/DeviceFixture.h"

namespace gf::test {
namespace {

using C = ColorType;
using DeviceItemsTest = DeviceSceneTest;

// Looks up the five model children by name and compares each one's own active flag with `model`. A
// device lacking one of the children crashes here, because the result of FindChild is dereferenced
// unchecked. A name outside the list matches none of them, so the function would then return true
// only when all five are hidden.
bool ShowsOnly(const platform::GameObject& device, const char* model) {
    for (const char* name : {"WATCH", "GAMEPAD", "HEADPHONES", "SMARTPHONES", "CAMERA"}) {
        // Building a std::string makes this a comparison of text; two `const char*` values would
        // be compared by address.
        if (device.FindChild(name)->activeSelf() != (std::string(name) == model))
            return false;
    }
    return true;
}

// Pins the layout of the material table: with NONE to ORANGE as 0 to 4, the index is 5 * first +
// second. BLUE, GREEN is 3 * 5 + 2 = 17. The order of the pair matters: GREEN, BLUE gives 13.
TEST(ClothesFactoryMaterialIndex, EveryColourPairHasItsOwnEntryAndUnknownColoursCountAsNone) {
    struct Row {
        ColorType first, second;
        std::size_t index;
    };
    // One value above the enumerators and one below, so both ends of the range check are covered.
    // Each colour is replaced by NONE separately: bad, RED still gives 1 and GREEN, bad still
    // gives 10. Used raw, 7 with RED would give 36, beyond the 25 entries.
    const auto bad = static_cast<ColorType>(7);
    const auto negative = static_cast<ColorType>(-1);
    const Row rows[] = {
        {C::NONE, C::NONE, 0},      {C::NONE, C::RED, 1},      {C::NONE, C::GREEN, 2},
        {C::NONE, C::BLUE, 3},      {C::NONE, C::ORANGE, 4},   {C::RED, C::NONE, 5},
        {C::RED, C::RED, 6},        {C::RED, C::GREEN, 7},     {C::RED, C::BLUE, 8},
        {C::RED, C::ORANGE, 9},     {C::GREEN, C::NONE, 10},   {C::GREEN, C::RED, 11},
        {C::GREEN, C::GREEN, 12},   {C::GREEN, C::BLUE, 13},   {C::GREEN, C::ORANGE, 14},
        {C::BLUE, C::NONE, 15},     {C::BLUE, C::RED, 16},     {C::BLUE, C::GREEN, 17},
        {C::BLUE, C::BLUE, 18},     {C::BLUE, C::ORANGE, 19},  {C::ORANGE, C::NONE, 20},
        {C::ORANGE, C::RED, 21},    {C::ORANGE, C::GREEN, 22}, {C::ORANGE, C::BLUE, 23},
        {C::ORANGE, C::ORANGE, 24}, {bad, C::RED, 1},          {C::GREEN, bad, 10},
        {negative, negative, 0},
    };
    for (const Row& row : rows) {
        // The pair is printed as integers, since the failing row could not be told from the index
        // alone.
        EXPECT_EQ(ClothesFactory::MaterialIndex(row.first, row.second), row.index)
            << static_cast<int>(row.first) << ", " << static_cast<int>(row.second);
    }
}

// Follows the pair through MaterialIndex into the factory's own table: ORANGE, BLUE is 4 * 5 + 3 =
// 23. The name check on the last line ties entry 23 to the material object "M23", so the test does
// not rest on pointer comparisons alone.
TEST_F(DeviceItemsTest, GetMaterialReturnsTheTableEntryOfThePair) {
    LoadFactoryScene();
    const ClothesFactory& factory = *ClothesFactory::Instance();
    EXPECT_EQ(factory.GetMaterial(C::RED, C::NONE), PairMaterial(5));
    EXPECT_EQ(factory.GetMaterial(C::NONE, C::NONE), PairMaterial(0));
    EXPECT_EQ(factory.GetMaterial(C::ORANGE, C::BLUE), PairMaterial(23));
    EXPECT_EQ(factory.GetMaterial(C::ORANGE, C::BLUE)->name(), "M23");
}

TEST_F(DeviceItemsTest, CreatedDeviceSitsUnderTheFactoryWithItsKindColoursAndPairMaterial) {
    LoadFactoryScene();
    Clothes& device = MakeDevice(ClothesType::GAMEPAD, {C::BLUE, C::GREEN}, Vec3(1, 2, 3));

    EXPECT_EQ(device.gameObject().parent(), world.Find("Factory"));
    // The position is compared with a small tolerance, so rounding in the transform maths cannot
    // fail the test.
    EXPECT_LT(glm::distance(device.transform().position(), Vec3(1, 2, 3)), 1e-5f);
    EXPECT_EQ(device.Type(), ClothesType::GAMEPAD);
    EXPECT_TRUE(device.HasColors({C::BLUE, C::GREEN}));

    const auto& renderer = *device.gameObject().GetComponent<platform::MeshRenderer>();
    // BLUE, GREEN is entry 17. The first and third slots take it, while the middle one keeps the
    // plain material.
    const std::vector<const platform::Material*> expected = {PairMaterial(17), Plain(),
                                                             PairMaterial(17)};
    EXPECT_EQ(renderer.materials(), expected) << "only the flagged slots wear the colours";
    EXPECT_TRUE(ShowsOnly(device.gameObject(), "GAMEPAD"));
    EXPECT_FLOAT_EQ(device.gameObject().GetComponent<CollectableItem>()->Size(), 0.2f);
}

TEST_F(DeviceItemsTest, SlotsBeyondTheFlagListKeepTheirMaterial) {
    LoadFactoryScene();
    Clothes& device = MakeDevice(ClothesType::WATCH, {C::RED, C::NONE});
    auto& renderer = *device.gameObject().GetComponent<platform::MeshRenderer>();
    // Four plain slots wipe out the colours given at creation, so whatever is not plain afterwards
    // was put there by ChangeColors. GREEN, RED is 2 * 5 + 1 = 11, expected in slots 0 and 2 only;
    // the fourth slot must come through unchanged.
    renderer.SetMaterials({Plain(), Plain(), Plain(), Plain()});

    device.ChangeColors(Colors({C::GREEN, C::RED}));

    const std::vector<const platform::Material*> expected = {PairMaterial(11), Plain(),
                                                             PairMaterial(11), Plain()};
    EXPECT_EQ(renderer.materials(), expected);
}

// Model and pile height both depend on the kind: 0.5 for a camera, 0.3 for headphones, and 0.2 for
// the gamepad in the test above.
TEST_F(DeviceItemsTest, ACameraShowsOnlyTheCameraModelAndStacksAtTheCameraHeight) {
    LoadFactoryScene();
    Clothes& device = MakeDevice(ClothesType::CAMERA, {C::RED, C::NONE});
    EXPECT_TRUE(ShowsOnly(device.gameObject(), "CAMERA"));
    EXPECT_FLOAT_EQ(device.gameObject().GetComponent<CollectableItem>()->Size(), 0.5f);

    // Changing the kind of a live device has to switch the old model off as well as the new one
    // on, and replace the size that piles use.
    device.ChangeType(ClothesType::HEADPHONES);
    EXPECT_TRUE(ShowsOnly(device.gameObject(), "HEADPHONES")) << "the camera model is hidden again";
    EXPECT_FLOAT_EQ(device.gameObject().GetComponent<CollectableItem>()->Size(), 0.3f);
}

// Destroy on the device is a request that the factory carries out. Both devices are in the pile,
// so the test also shows that only the one asking leaves it.
TEST_F(DeviceItemsTest, ADeviceAskingToBeDestroyedIsRemovedByTheFactoryAndLeavesItsPile) {
    LoadFactoryScene();
    platform::GameObject* pileObject = world.CreateObject("Pile");
    auto& pile = *pileObject->AddComponent<ItemsStack>();
    Clothes& kept = MakeDevice(ClothesType::WATCH, {C::RED, C::NONE});
    Clothes& gone = MakeDevice(ClothesType::WATCH, {C::RED, C::NONE});
    pile.AddItem(kept.gameObject().GetComponent<CollectableItem>());
    pile.AddItem(gone.gameObject().GetComponent<CollectableItem>());

    gone.Destroy();
    // The object counts as destroyed at once, but the factory's children and the pile are checked
    // after a frame, when the removal has gone through.
    EXPECT_TRUE(gone.gameObject().destroyed());
    Frames(1);

    EXPECT_EQ(world.Find("Factory")->childCount(), 1u);
    EXPECT_EQ(pile.Count(), 1);
    EXPECT_FALSE(kept.gameObject().destroyed());
}

TEST_F(DeviceItemsTest, ANewerFactoryReplacesTheOlderOneTogetherWithItsDevices) {
    LoadFactoryScene();
    ClothesFactory* older = ClothesFactory::Instance();
    MakeDevice(ClothesType::WATCH, {C::RED, C::NONE});
    // A persistent factory outlives the loading of another scene, so the older one goes only
    // because the newer one replaces it.
    EXPECT_TRUE(world.Find("Factory")->persistent());

    Load({{"objects", {FactoryObject("Factory2")}}});
    ClothesFactory* newer = ClothesFactory::Instance();
    // `older` serves purely as an address here. Its object is gone after the load, so it must not
    // be dereferenced.
    EXPECT_NE(newer, older);
    EXPECT_EQ(world.Find("Factory"), nullptr) << "the older factory and its device are gone";

    Clothes& device = MakeDevice(ClothesType::SMARTPHONES, {C::ORANGE, C::NONE});
    EXPECT_EQ(device.gameObject().parent(), world.Find("Factory2"));

    // Destroying the current factory must also clear the instance pointer, or later callers would
    // reach a dead object.
    world.Destroy(world.Find("Factory2"));
    Frames(1);
    EXPECT_EQ(ClothesFactory::Instance(), nullptr);
}

class ColorizerTest : public DeviceSceneTest {
  protected:
    // Builds a scene with a three-slot renderer, all plain, and a Colorizer on the same object
    // that is told to change `slots`. The world owns the returned component, so the reference
    // lasts only as long as the "Preview" object.
    Colorizer& MakeColorizer(std::vector<int> slots) {
        Load({{"objects",
               {MaterialsObject(),
                {{"name", "Preview"},
                 {"components",
                  {{{"type", "MeshRenderer"},
                    {"materials", {"/Materials/Plain", "/Materials/Plain", "/Materials/Plain"}}},
                   {{"type", "Colorizer"},
                    {"_renderer", "."},
                    {"_changedMaterialsNumber", slots}}}}}}}});
        return *world.Find("Preview")->GetComponent<Colorizer>();
    }
};

TEST_F(ColorizerTest, PutsTheMaterialIntoTheListedSlotsAndSkipsSlotsTheRendererLacks) {
    // Slots 2 and 0 exist; 7 is past the end and -1 is below the start. The valid 0 stands after
    // the 7, so a loop that stopped at the first bad slot would leave slot 0 plain and fail.
    Colorizer& colorizer = MakeColorizer({2, 7, 0, -1});
    colorizer.SetMaterial(PairMaterial(9));
    const std::vector<const platform::Material*> expected = {PairMaterial(9), Plain(),
                                                             PairMaterial(9)};
    EXPECT_EQ(world.Find("Preview")->GetComponent<platform::MeshRenderer>()->materials(), expected);
}

}  // namespace
}  // namespace gf::test
