// The work cycles of the assistants, as seen from where they stand after each walk: waiting for a
// first device machine, the component machine of its colour nearest to the chosen device machine,
// leftovers carried to the basket, and the shelf of the kind the device machine makes.
#include <gtest/gtest.h>

#include "assistants/AssistantsFixture.h"
#include "items/ItemsStack.h"
#include "platform/scene/Ref.h"

namespace gf::test {
namespace {

using machines_test::DyeMachineObject;
using machines_test::PrintMachineObject;

class AssistantWorkTest : public AssistantsTest {
  protected:
    // Starts the floor with the board restored and `managers` and `loaders` hired 3 s later,
    // walking at the top speed (6 m/s).
    void StartHired(const FloorScene& scene, int managers, int loaders) {
        // Saved state and hires are set before the floor starts. The 3.1 s then cover the hiring
        // delay with 0.1 s to spare, so tests can take the first hired assistant right after this
        // call. `managers` become ShopAssistants and `loaders` ProductionAssistants.
        saved.SetInt("_Machine-BoardIsCreated", 1);
        saved.SetInt("Board_Speed", 2);
        Hire(managers, loaders);
        StartFloor(scene);
        Seconds(3.1f);
    }
};

// The component machine stands from the start and the device machine does not, so the missing
// device machine is the only thing holding the assistant back.
TEST_F(AssistantWorkTest, AProductionAssistantStandsStillUntilTheFirstDeviceMachineIsBuilt) {
    FloorScene scene;
    scene.machines = {
        At(DyeMachineObject("Dye", "RED", {{"_defaultCreated", true}}), Vec3(0, 0, 5)),
        At(PrintMachineObject("Printer", "WATCH", "RED"), Vec3(-8, 0, 0))};
    scene.dyeMachines = {"/Dye"};
    scene.printMachines = {"/Printer"};
    StartHired(scene, 0, 1);
    ASSERT_EQ(Hired<ProductionAssistant>().size(), 1u);
    const ProductionAssistant& loader = *Hired<ProductionAssistant>().front();
    const Vec3 start = loader.transform().position();

    // An empty list of stops alone could also mean a walk still under way, so the state and the
    // position are checked as well.
    EXPECT_TRUE(Stops(loader, 8.0f).empty());
    EXPECT_EQ(loader.State(), AssistantState::WAIT);
    EXPECT_TRUE(Near(loader.transform().position(), start));

    // The machine is built while the floor is running, so the waiting assistant has to notice it
    // without a restart.
    Get<PrintMachine>("Printer").CreateMachine();
    // One frame to choose, the pause before setting off, then the walk to the component machine.
    Seconds(0.5f + 2 * kFrame);
    EXPECT_EQ(loader.State(), AssistantState::MOVE);
    const std::vector<Vec3> stops = Stops(loader, 6.0f);
    ASSERT_FALSE(stops.empty());
    EXPECT_TRUE(Near(stops.front(), PointOf("Dye/Assistant")));
}

TEST_F(AssistantWorkTest, EveryCycleFetchesFromTheComponentMachineNearestToTheChosenDeviceMachine) {
    FloorScene scene;
    const json created = {{"_defaultCreated", true}};
    // All machines are red, so distance decides. From West, Near West is about 5.8 away (3 across,
    // 5 along) and Middle about 13.4; East mirrors this.
    scene.machines = {At(PrintMachineObject("West", "WATCH", "RED", created), Vec3(-12, 0, 0)),
                      At(PrintMachineObject("East", "WATCH", "RED", created), Vec3(12, 0, 0)),
                      At(DyeMachineObject("Near West", "RED", created), Vec3(-9, 0, 5)),
                      At(DyeMachineObject("Middle", "RED", created), Vec3(0, 0, 6)),
                      At(DyeMachineObject("Near East", "RED", created), Vec3(9, 0, 5))};
    // Middle comes first in the list, so an assistant that simply took the first entry would be
    // caught.
    scene.dyeMachines = {"/Middle", "/Near West", "/Near East"};
    scene.printMachines = {"/West", "/East"};
    StartHired(scene, 0, 1);
    const ProductionAssistant& loader = *Hired<ProductionAssistant>().front();

    const std::vector<Vec3> stops = Stops(loader, 60.0f);
    int cycles = 0;
    // Starting at 1 leaves a previous stop to look at. Only stops at a device machine are judged,
    // each against the stop just before it; the test does not fix which of the two machines is
    // chosen.
    for (std::size_t i = 1; i < stops.size(); ++i) {
        for (const auto& [printer, dye] : {std::pair{"West", "Near West"}, {"East", "Near East"}}) {
            if (Near(stops[i], PointOf(std::string(printer) + "/ProductionAssistant"))) {
                EXPECT_TRUE(Near(stops[i - 1], PointOf(std::string(dye) + "/Assistant")))
                    << "stop " << i << " at " << printer;
                ++cycles;
            }
        }
    }
    // Without this count the loop would pass even if no device machine was ever reached.
    EXPECT_GE(cycles, 3);
}

TEST_F(AssistantWorkTest, AComponentMachineOfTheDeviceMachinesColourWinsOverANearerOne) {
    FloorScene scene;
    const json created = {{"_defaultCreated", true}};
    // The blue machine has both distance and list order in its favour: it is about 5.7 from the
    // printer against about 17.7 for the orange one, and it is listed first. Only colour speaks
    // for the orange one.
    scene.machines = {At(PrintMachineObject("Printer", "WATCH", "ORANGE", created), Vec3(-8, 0, 0)),
                      At(DyeMachineObject("Near Blue", "BLUE", created), Vec3(-4, 0, 4)),
                      At(DyeMachineObject("Far Orange", "ORANGE", created), Vec3(9, 0, 5))};
    scene.dyeMachines = {"/Near Blue", "/Far Orange"};
    scene.printMachines = {"/Printer"};
    StartHired(scene, 0, 1);
    const ProductionAssistant& loader = *Hired<ProductionAssistant>().front();

    const std::vector<Vec3> stops = Stops(loader, 40.0f);
    ASSERT_GE(stops.size(), 2u);
    // Every stop in the 40 s is checked, so a later cycle may not turn to the blue machine either.
    for (const Vec3& stop : stops) {
        EXPECT_FALSE(Near(stop, PointOf("Near Blue/Assistant"))) << "blue only fills the basket";
        EXPECT_FALSE(Near(stop, PointOf("Basket")));
    }
    EXPECT_TRUE(Near(stops[0], PointOf("Far Orange/Assistant")));
    EXPECT_TRUE(Near(stops[1], PointOf("Printer/ProductionAssistant")));
}

// The only component machine has the wrong colour, so it is still visited, and what the printer
// refuses is left in the assistant's hands.
TEST_F(AssistantWorkTest, ComponentsTheDeviceMachineDoesNotTakeAreThrownAwayAtTheBasket) {
    FloorScene scene;
    const json created = {{"_defaultCreated", true}};
    scene.machines = {At(PrintMachineObject("Printer", "WATCH", "RED", created), Vec3(-8, 0, 0)),
                      At(DyeMachineObject("Dye", "BLUE", created), Vec3(8, 0, 0))};
    scene.dyeMachines = {"/Dye"};
    scene.printMachines = {"/Printer"};
    StartHired(scene, 0, 1);
    ProductionAssistant& loader = *Hired<ProductionAssistant>().front();
    // Refs are kept instead of plain pointers because the items are expected to be destroyed:
    // Resolve then gives null, where a pointer would dangle.
    platform::Ref<CollectableItem> first(MakeComponent(ColorType::BLUE));
    platform::Ref<CollectableItem> second(MakeComponent(ColorType::BLUE));
    loader.AddItem(world.Resolve(first));
    loader.AddItem(world.Resolve(second));

    const std::vector<Vec3> stops = Stops(loader, 30.0f);
    ASSERT_GE(stops.size(), 3u);
    EXPECT_TRUE(Near(stops[0], PointOf("Dye/Assistant")));
    EXPECT_TRUE(Near(stops[1], PointOf("Printer/ProductionAssistant")));
    EXPECT_TRUE(Near(stops[2], PointOf("Basket")));
    // An empty stack would also fit items merely put down, so the two Resolve checks show that
    // they are gone from the world.
    EXPECT_TRUE(loader.itemsStack->IsEmpty());
    EXPECT_EQ(world.Resolve(first), nullptr);
    EXPECT_EQ(world.Resolve(second), nullptr);
}

struct ShelfCase {
    const char* name;
    bool gamepadShelfCreated;
    const char* expectedStop;  // after the device machine
};

// The fixture keeps StartHired from AssistantWorkTest and adds the shelf case as its parameter.
class ShopAssistantShelfTest : public AssistantWorkTest,
                               public ::testing::WithParamInterface<ShelfCase> {};

TEST_P(ShopAssistantShelfTest, TheDevicesGoToTheFirstBuiltShelfOfTheMachinesKindOrToTheBasket) {
    const ShelfCase& c = GetParam();
    FloorScene scene;
    const json created = {{"_defaultCreated", true}};
    scene.machines = {
        At(PrintMachineObject("Gamepads", "GAMEPAD", "RED", created), Vec3(-8, 0, 0)),
        At(PrintMachineObject("Watches", "WATCH", "RED", created), Vec3(8, 0, -5)),
        At(ShelfObject("WatchShelf", "Watches", true), Vec3(-10, 0, -8)),
        At(ShelfObject("ClosedShelf", "Gamepads", false), Vec3(-4, 0, -8)),
        At(ShelfObject("GamepadShelf", "Gamepads", c.gamepadShelfCreated), Vec3(6, 0, 8)),
        At(ShelfObject("LaterShelf", "Gamepads", true), Vec3(10, 0, 8))};
    // LaterShelf has to stay last in the list above, as this removes the last entry. In this case
    // the only built shelf left is the one for watches, the wrong kind, so the basket remains.
    if (!c.gamepadShelfCreated)
        scene.machines.erase(scene.machines.end() - 1);
    // Watches is left out here and exists only as the machine WatchShelf belongs to, so the
    // assistant can choose no other machine than Gamepads.
    scene.printMachines = {"/Gamepads"};
    // The order matters: a built shelf of the wrong kind and an unbuilt one of the right kind come
    // first and must both be passed over. LaterShelf, added behind GamepadShelf, would also do, so
    // stopping at GamepadShelf shows that the first match wins.
    scene.hangers = {"/WatchShelf", "/ClosedShelf", "/GamepadShelf"};
    if (c.gamepadShelfCreated)
        scene.hangers.push_back("/LaterShelf");
    StartHired(scene, 1, 0);
    ShopAssistant& manager = *Hired<ShopAssistant>().front();
    // Two devices picked up at the machine (its zone is left out).
    for (int i = 0; i < 2; ++i)
        manager.AddItem(MakeDevice(ClothesType::GAMEPAD));

    const std::vector<Vec3> stops = Stops(manager, 30.0f);
    ASSERT_GE(stops.size(), 2u);
    EXPECT_TRUE(Near(stops[0], PointOf("Gamepads/ShopAssistant")));
    EXPECT_TRUE(Near(stops[1], PointOf(c.expectedStop)));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shelves, ShopAssistantShelfTest,
                         ::testing::Values(ShelfCase{"built", true, "GamepadShelf/Assistant"},
                                           ShelfCase{"notBuilt", false, "Basket"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gf::test
