// Shelves: capacity, board and stand by storage level, adding and taking devices, the kind and
// colours taken from the device machine, and the viewers that make a shelf readable from afar.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "production/ClothesPreview.h"
#include "production/HangerViewer.h"
#include "production/ManikinViewer.h"
#include "production/ShelfFixture.h"

namespace gf::test {
namespace {

using C = ColorType;
using ShelfTest = ShelfSceneTest;

// Checks a shelf through its own state, its events and the objects its viewers show or hide. Each
// test loads the scene first and subscribes afterwards, so start-up announcements are not
// recorded. Changes travel from the printer or the storage level to the shelf and on to the
// viewers within the call, so results are read at once; frames are stepped only where destruction
// or rotation needs time. PreviewsShown turns the row into one flag per place, in place order.
std::vector<bool> PreviewsShown(const HangerViewer& row) {
    std::vector<bool> shown;
    for (const ClothesPreview* preview : row.Previews())
        shown.push_back(preview->gameObject().activeSelf());
    return shown;
}

TEST_F(ShelfTest, TheStorageLevelSetsCapacityBoardScaleAndTheOnlyStandShown) {
    LoadShelfScene();
    // No capacity is -1, so a missing announcement cannot pass for a real one.
    int announced = -1;
    Shelf().ChangeMaxClothesCountEvent.Subscribe([&](int count) { announced = count; });
    struct Row {
        int level, capacity;
        float scale;
    };
    // Level 0 is the starting state and is checked without being set, so an announcement is
    // expected only from level 1 on.
    for (const Row& row : {Row{0, 4, 1.0f}, Row{1, 6, 1.5f}, Row{2, 8, 2.0f}}) {
        if (row.level > 0)
            ShelfStorage().SetValue(row.level);
        SCOPED_TRACE("storage level " + std::to_string(row.level));
        EXPECT_EQ(Shelf().MaxClothesCount(), row.capacity);
        EXPECT_EQ(world.Find("Shelf/Stack")->GetComponent<ItemsStack>()->StackSize(), row.capacity);
        // The board grows along x only.
        EXPECT_EQ(world.Find("Shelf/Tabel")->transform().localScale(), Vec3(row.scale, 1, 1));
        for (int stand = 0; stand < 3; ++stand)
            EXPECT_EQ(Shown("Shelf/Tabel/Stand" + std::to_string(stand)), stand == row.level);
        // Fetched again in each pass, because a new capacity replaces the previews.
        const auto& previews = world.Find("Row")->GetComponent<HangerViewer>()->Previews();
        EXPECT_EQ(previews.size(), static_cast<std::size_t>(row.capacity)) << "the row is rebuilt";
        if (row.level > 0) {
            EXPECT_EQ(announced, row.capacity);
        }
    }
    // The frame lets the replaced previews go. The count is then 8 previews plus P1 and P2; had
    // the rows for 4 and 6 places stayed, it would be 20.
    Frames(1);
    EXPECT_EQ(world.Find("Row")->childCount(), 8u + 2u) << "the earlier previews are gone";
}

TEST_F(ShelfTest, AddingAnnouncesEachDeviceAndFillingTheLastPlaceStopsTheShelf) {
    LoadShelfScene();
    std::vector<std::string> heard;
    Shelf().ChangeClothesCountEvent.Subscribe(
        [&](int count) { heard.push_back("count " + std::to_string(count)); });
    Shelf().AddClothesEvent.Subscribe([&](HangerMachine&) { heard.push_back("added"); });
    EXPECT_TRUE(Shelf().IsWork());

    for (int i = 0; i < 3; ++i)
        PutDevice();
    EXPECT_TRUE(Shelf().IsWork());
    heard.clear();

    PutDevice();  // the last free place of 4
    // The count is announced before the device, so a listener to the second event already finds
    // the new count.
    EXPECT_EQ(heard, (std::vector<std::string>{"count 4", "added"}));
    EXPECT_TRUE(Shelf().IsFool());
    EXPECT_FALSE(Shelf().IsWork());

    heard.clear();
    // Made by hand rather than with PutDevice, so that the refused call stands alone.
    Clothes& extra = MakeDevice(Shelf().ClothesType(), {C::RED, C::NONE});
    Shelf().AddClothes(extra);
    EXPECT_TRUE(heard.empty()) << "a full shelf ignores the device and announces nothing";
    EXPECT_EQ(Shelf().ClothesCount(), 4);
}

TEST_F(ShelfTest, TakingGivesTheDevicesBackAndAnEmptyShelfGivesNone) {
    LoadShelfScene();
    Clothes& first = PutDevice();
    // Subscribed after the first add, so only the takes are recorded.
    std::vector<int> counts;
    Shelf().ChangeClothesCountEvent.Subscribe([&](int count) { counts.push_back(count); });

    EXPECT_EQ(Shelf().ExtractClothes(), &first);
    EXPECT_EQ(Shelf().ExtractClothes(), nullptr);
    // Two zeros: the take from the empty shelf returns null but announces its count all the same.
    EXPECT_EQ(counts, (std::vector<int>{0, 0}));
}

TEST_F(ShelfTest, RaisingTheCapacityOfAFullShelfKeepsItStoppedUntilTheNextTake) {
    LoadShelfScene();
    for (int i = 0; i < 4; ++i)
        PutDevice();
    // Four devices in six places are no longer full, yet the shelf stays stopped. Only the take
    // below, which leaves three, starts it again.
    ShelfStorage().SetValue(1);
    EXPECT_FALSE(Shelf().IsFool());
    EXPECT_FALSE(Shelf().IsWork());

    Shelf().ExtractClothes();
    EXPECT_TRUE(Shelf().IsWork());
}

TEST_F(ShelfTest, AShelfOpensWithItsDeviceMachineAndSellsItsKindAndColours) {
    LoadShelfScene({.printerCreated = false, .shelfCreated = false});
    EXPECT_FALSE(Shelf().IsOpen());
    EXPECT_EQ(Shelf().Colors(), nullptr);
    // Until the printer is created, the shelf reports WATCH and not the configured GAMEPAD.
    EXPECT_EQ(Shelf().ClothesType(), ClothesType::WATCH);
    int opened = 0;
    Shelf().OpenMachineEvent.Subscribe([&](Machine&) { ++opened; });

    // Creating the printer opens the shelf but does not create it; the two states are separate.
    Printer().CreateMachine();

    EXPECT_TRUE(Shelf().IsOpen());
    EXPECT_FALSE(Shelf().IsCreated());
    // More than one opening announcement is accepted.
    EXPECT_GE(opened, 1);
    EXPECT_EQ(Shelf().ClothesType(), ClothesType::GAMEPAD);
    ASSERT_NE(Shelf().Colors(), nullptr);
    EXPECT_EQ(*Shelf().Colors(), (std::vector<ColorType>{C::RED, C::NONE}));
    EXPECT_EQ(ShownKind("Turntable/Platform"), "GAMEPAD");
    EXPECT_EQ(ShownKind("Icon"), "GAMEPAD");
}

TEST_F(ShelfTest, ThePreviewRowLightsTheFilledPlacesAndTheGhostsFillTheEmptyOnes) {
    LoadShelfScene();
    ShelfStorage().SetValue(1);  // 6 places
    for (int i = 0; i < 3; ++i)
        PutDevice();

    const HangerViewer& row = *world.Find("Row")->GetComponent<HangerViewer>();
    EXPECT_EQ(PreviewsShown(row), (std::vector<bool>{true, true, true, false, false, false}));
    for (std::size_t i = 0; i < row.Previews().size(); ++i) {
        // The ends are 10 apart and six places leave five gaps, so place i stands at x = 2i.
        const Vec3 expected(2.0f * static_cast<float>(i), 1, 0);
        EXPECT_LT(glm::distance(row.Previews()[i]->transform().position(), expected), 1e-4f) << i;
    }
    std::vector<bool> ghosts;
    for (int i = 0; i < 8; ++i)
        ghosts.push_back(Shown("Ghosts/G" + std::to_string(i)));
    // Places 0 to 2 hold devices, 3 to 5 are free, and 6 and 7 lie beyond the capacity, so their
    // ghosts stay hidden.
    EXPECT_EQ(ghosts, (std::vector<bool>{false, false, false, true, true, true, false, false}));
}

TEST_F(ShelfTest, ARowOfOnePlaceStandsAtTheFirstPlace) {
    LoadShelfScene();
    // Set directly, since no storage level gives one place. Dividing the distance by places minus
    // one would be a division by zero here, so a single place is a case of its own.
    Shelf().SetMaxClothesCount(1);
    const HangerViewer& row = *world.Find("Row")->GetComponent<HangerViewer>();
    ASSERT_EQ(row.Previews().size(), 1u);
    EXPECT_LT(glm::distance(row.Previews()[0]->transform().position(), Vec3(0, 1, 0)), 1e-4f);
}

TEST_F(ShelfTest, NewColoursOfTheDeviceMachineRecolourEveryPreviewAndTheLargeModel) {
    LoadShelfScene();
    const HangerViewer& row = *world.Find("Row")->GetComponent<HangerViewer>();
    // Fixes the starting material, so the later check proves a change. The new pair differs in
    // both colours.
    for (const ClothesPreview* preview : row.Previews())
        ASSERT_EQ(ShownMaterial(preview->gameObject()), PairMaterial(5)) << "RED, NONE";
    EXPECT_EQ(ShownKind("Manikin"), "GAMEPAD");
    EXPECT_EQ(ShownMaterial(*world.Find("Manikin")), PairMaterial(5));

    Printer().SetColors({C::BLUE, C::ORANGE});

    for (const ClothesPreview* preview : row.Previews()) {
        EXPECT_EQ(ShownKind(preview->gameObject()), "GAMEPAD");
        EXPECT_EQ(ShownMaterial(preview->gameObject()), PairMaterial(19));
    }
    EXPECT_EQ(ShownMaterial(*world.Find("Manikin")), PairMaterial(19));
}

TEST_F(ShelfTest, TheTurntableShowsOnlyWhileTheShelfHoldsADeviceOnceTheCountChanges) {
    LoadShelfScene();
    // The shelf is empty but the platform is visible: the flag takes effect only when the count
    // changes.
    ASSERT_TRUE(Shown("Turntable/Platform")) << "configured visible";
    PutDevice();
    PutDevice();
    EXPECT_TRUE(Shown("Turntable/Platform"));
    Shelf().ExtractClothes();
    EXPECT_TRUE(Shown("Turntable/Platform"));
    // The count goes from 1 to 0, and this is the take that hides the platform.
    Shelf().ExtractClothes();
    EXPECT_FALSE(Shown("Turntable/Platform"));
    PutDevice();
    EXPECT_TRUE(Shown("Turntable/Platform"));
}

TEST_F(ShelfTest, WithoutTheFlagTheTurntableIgnoresTheCountAndKeepsTurning) {
    LoadShelfScene({.hideTurntableWhenEmpty = false});
    PutDevice();
    Shelf().ExtractClothes();
    EXPECT_TRUE(Shown("Turntable/Platform"));

    const platform::Transform& platform = world.Find("Turntable/Platform")->transform();
    // Turns a unit vector by the platform's rotation, so the angle between two samples is the turn
    // made.
    const Vec3 before = platform.localRotation() * Vec3(1, 0, 0);
    Frames(60);  // 90 degrees a second
    const Vec3 after = platform.localRotation() * Vec3(1, 0, 0);
    // The dot product of unit vectors is the cosine of their angle, 0 for a quarter turn. It
    // carries no sign, so the direction of turning is not checked.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(before, after))), 90.0f, 1.0f);
    EXPECT_NEAR(after.y, 0.0f, 1e-4f) << "about the vertical axis";
}

TEST_F(ShelfTest, ACameraShelfShowsCamerasWhereThereAreModelsAndTheOthersKeepTheirs) {
    // The printer is created only after the viewers have started, so CAMERA reaches them as a
    // change.
    LoadShelfScene({.kind = "CAMERA", .printerCreated = false});
    Printer().CreateMachine();
    // The row and the manikin throw when told directly to show a camera; a working printer shows
    // that this did not cut CreateMachine short.
    EXPECT_TRUE(Printer().IsWork()) << "the device machine finished its creation";
    EXPECT_EQ(Shelf().ClothesType(), ClothesType::CAMERA);
    EXPECT_EQ(ShownKind("Turntable/Platform"), "CAMERA");
    EXPECT_EQ(ShownKind("Icon"), "CAMERA");
    ShelfStorage().SetValue(2);  // every ghost shows, the ones hidden so far too
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ShownKind("Ghosts/G" + std::to_string(i)), "CAMERA") << i;
    EXPECT_EQ(ShownKind("Manikin"), "WATCH");
    const HangerViewer& row = *world.Find("Row")->GetComponent<HangerViewer>();
    for (const ClothesPreview* preview : row.Previews())
        EXPECT_EQ(ShownKind(preview->gameObject()), "WATCH");
}

TEST_F(ShelfTest, AKindWithoutAModelIsAnOutOfRangeErrorAndTheShownModelStays) {
    LoadShelfScene();
    auto& manikin = *world.Find("Manikin")->GetComponent<ManikinViewer>();
    ClothesPreview& preview = *world.Find("Row")->GetComponent<HangerViewer>()->Previews()[0];
    EXPECT_THROW(manikin.SetClothesType(ClothesType::CAMERA), std::out_of_range);
    EXPECT_THROW(preview.SetClothesType(ClothesType::CAMERA), std::out_of_range);
    // The failed lookup must come before the old model is hidden, or nothing would be shown now.
    EXPECT_EQ(ShownKind("Manikin"), "GAMEPAD");
    EXPECT_EQ(ShownKind(preview.gameObject()), "GAMEPAD");

    // No colours are passed here: the preview applies the ones it already had to the new model.
    preview.SetClothesType(ClothesType::SMARTPHONES);
    EXPECT_EQ(ShownKind(preview.gameObject()), "SMARTPHONES");
    EXPECT_EQ(ShownMaterial(preview.gameObject()), PairMaterial(5)) << "the new model is coloured";
}

TEST_F(ShelfTest, ViewersLetGoOfTheShelfWhenDestroyed) {
    LoadShelfScene();
    const std::size_t kindListeners = Shelf().ChangeClothesTypeEvent.HandlerCount();
    const std::size_t countListeners = Shelf().ChangeClothesCountEvent.HandlerCount();
    // The icon is left out because it watches the printer.
    for (const char* viewer : {"Row", "Manikin", "Ghosts", "Turntable"})
        world.Destroy(world.Find(viewer));
    Frames(1);
    // The shelf's own zone still listens to the kind; nobody else does.
    EXPECT_EQ(Shelf().ChangeClothesTypeEvent.HandlerCount(), kindListeners - 4);
    // One fewer than for the kind: one of the four viewers has no handler for the count.
    EXPECT_EQ(Shelf().ChangeClothesCountEvent.HandlerCount(), countListeners - 3);
    // These last calls raise the count and colour events with the viewers gone; a handler left
    // behind would run on a destroyed object.
    PutDevice();
    Printer().SetColors({C::GREEN});
}

}  // namespace
}  // namespace gf::test
