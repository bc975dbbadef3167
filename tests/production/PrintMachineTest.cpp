// Device machines: one component in, one device out per cooldown, a place kept free in the output,
// the boards' colours, capacities and gauges, the arm's speed, the activator that opens component
// machines for the colours in use, the start-up in either order, a restarted game, and factories
// replaced while a device is being made.
#include "production/PrintMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Cat.h"
#include "items/Clothes.h"
#include "platform/scene/Animator.h"
#include "production/DyeMachine.h"
#include "production/DyeModel.h"
#include "production/DyeResource.h"
#include "production/MachineFixture.h"

namespace gf {
namespace {

using machines_test::DyeMachineObject;
using machines_test::json;
using machines_test::kColorNames;
using machines_test::MachineTest;
using machines_test::PrintMachineObject;
using platform::Vec3;
using test::Cat;

// The helpers reach the parts of the machine by their path under "P", so a test may use them only
// in a scene that holds a device machine of that name.
class PrintMachineTest : public MachineTest {
  protected:
    // A device machine "P" making SMARTPHONES in RED, plus `more` objects.
    PrintMachine& StartPhones(json fields = json::object(), json more = json::array()) {
        // The braces make an array of one, to which the extra objects are added; the machine is
        // listed first and so starts before them.
        json objects = {PrintMachineObject("P", "SMARTPHONES", "RED", fields)};
        for (json& o : more)
            objects.push_back(std::move(o));
        StartGame(objects);
        // The start-up runs in this frame, so the machine handed back has already read its keys
        // and defaults. A listener added by the caller hears only what comes later.
        Frames(1);
        return Machine();
    }
    // Inside this fixture and its tests the name Machine means this method and hides the base
    // class, which is why the tests write Machine() for the device machine.
    PrintMachine& Machine() const { return Get<PrintMachine>("P"); }
    DyeResource& Board(int i) const { return Get<DyeResource>("P/Body/Board" + std::to_string(i)); }
    ItemsStack& Output() const { return Get<ItemsStack>("P/Output"); }
    ItemsStack& Processing() const { return Get<ItemsStack>("P/Processing"); }
    // Devices are children of their factory wherever they are shown, so those lying in the output
    // or already taken from it count too. Asking Instance each time means that after a replacement
    // only the new factory's devices are counted.
    int DevicesInWorld() const {
        return static_cast<int>(ClothesFactory::Instance()->gameObject().childCount());
    }
    int ComponentsInWorld() const {
        return static_cast<int>(DyeFactory::Instance()->gameObject().childCount());
    }
    // Puts new components straight on the board, with no carrier and no look at the board's own
    // colour. A test can therefore fill a hidden board, or must itself choose the colour that
    // fits.
    void Deliver(int count, ColorType color, int board = 0) {
        for (int i = 0; i < count; ++i) {
            Board(board).AddRes(*MakeComponent(color).gameObject().GetComponent<Dye>());
        }
    }
    // The device leaves the stack but is not destroyed, so DevicesInWorld still includes it. A
    // failed ASSERT ends only this helper and the calling test goes on.
    void TakeOne() {
        CollectableItem* item = nullptr;
        ASSERT_TRUE(Output().TryExtract(item));
    }
    float ArmSpeed() const { return Get<platform::Animator>("P/Body/Arm").GetFloat("Speed"); }
};

// With a 2 s cooldown the component is drawn in during the first frame, the device appears at
// about 1 s and lies in the output at about 2 s. The checks stand on both sides of these moments,
// at roughly 0.9, 1.1 and 2.1 s.
TEST_F(PrintMachineTest, ACreatedMachineDrawsInAComponentAtOnceAndOutputsADeviceOneCooldownLater) {
    PrintMachine& machine = StartPhones();
    EXPECT_EQ(machine.Colors(), nullptr) << "no colours before creation";
    // Delivered before the creation, so the component is already waiting when the machine starts
    // to work.
    Deliver(1, ColorType::RED);
    int kinds = 0, colourings = 0;
    machine.ChangeCreatingClothesTypeEvent.Subscribe([&](PrintMachine&) { ++kinds; });
    machine.ChangeCreatingClothesColorsEvent.Subscribe([&](PrintMachine&) { ++colourings; });

    machine.CreateMachine();
    EXPECT_EQ(machine.ClothesType(), ClothesType::SMARTPHONES);
    // Has to stop the test on a null list, because the next line dereferences it.
    ASSERT_NE(machine.Colors(), nullptr);
    // The list has two places even for a machine of one colour, the unused one being NONE.
    EXPECT_EQ(*machine.Colors(), (std::vector{ColorType::RED, ColorType::NONE}));
    EXPECT_EQ(kinds, 1);
    EXPECT_EQ(colourings, 1);
    EXPECT_TRUE(machine.IsWork());

    Frames(1);
    EXPECT_EQ(Board(0).ResourceCount(), 0);
    EXPECT_EQ(Processing().Count(), 1);
    Seconds(0.9f);
    EXPECT_EQ(DevicesInWorld(), 0) << "the device appears half a cooldown in";

    Seconds(0.2f);
    ASSERT_EQ(DevicesInWorld(), 1);
    EXPECT_EQ(Processing().Count(), 0);
    const platform::GameObject& device = ClothesFactory::Instance()->gameObject().child(0);
    // Only about a tenth of a second has passed since the device appeared, so it must still be
    // well short of full size; the scale of 1 is checked at the end.
    EXPECT_LT(device.transform().localScale().x, 0.5f) << "it grows from nothing";

    Seconds(1.0f);
    ASSERT_EQ(Output().Count(), 1);
    const Clothes& made = *Output().Items().Head()->gameObject().GetComponent<Clothes>();
    EXPECT_EQ(made.Type(), ClothesType::SMARTPHONES);
    // Compares pointers and not contents: a device in all the machine's colours holds the very
    // same list.
    EXPECT_EQ(made.Colors(), machine.Colors()) << "devices share the machine's list";
    EXPECT_EQ(made.transform().localScale(), Vec3(1.0f));
    EXPECT_EQ(ComponentsInWorld(), 0) << "the component is used up";
}

TEST_F(PrintMachineTest, WithThreeDevicesWaitingInAnOutputOfFourNoDeviceStarts) {
    PrintMachine& machine = StartPhones();
    for (int i = 0; i < 3; ++i) {
        // The machine is not created yet, so Colors() is still null here. That does no harm to
        // this test, which only counts the devices.
        Output().AddItem(ClothesFactory::Instance()
                             ->Create(ClothesType::SMARTPHONES, machine.Colors(), Vec3(0.0f),
                                      platform::IdentityQuat())
                             ->gameObject()
                             .GetComponent<CollectableItem>());
    }
    Deliver(2, ColorType::RED);
    machine.CreateMachine();
    // Three of four places are taken and the last is kept free, so after two frames both
    // components must still be on the board.
    Frames(2);
    EXPECT_FALSE(machine.IsWork());
    EXPECT_EQ(Board(0).ResourceCount(), 2);

    // With two of four places taken a device may start again, and one frame is enough to draw in
    // its component, leaving one of two.
    TakeOne();
    Frames(1);
    EXPECT_TRUE(machine.IsWork());
    EXPECT_EQ(Board(0).ResourceCount(), 1);
}

TEST_F(PrintMachineTest, AFullMachineNeverLosesADeviceAndResumesWhenOneIsTaken) {
    // The level must be in the store before the scene starts, since the machine picks it up from
    // there.
    saved.SetInt("P_SpeedLevel", 1);  // a 1 s cycle
    PrintMachine& machine = StartPhones({{"_defaultCreated", true}});
    Deliver(4, ColorType::RED);  // a full board
    // Two sums must hold whenever the machine stands still: the devices in the world are those in
    // the output plus those taken, and the components gone from the board match the devices made.
    // A device lost on the way, or a component spent for nothing, breaks one of them.
    const auto expectHeld = [&](int taken) {
        EXPECT_LE(Output().Count(), 4);
        EXPECT_FALSE(machine.IsWork());
        EXPECT_EQ(DevicesInWorld(), Output().Count() + taken) << "every device reached the output";
        EXPECT_EQ(4 - Board(0).ResourceCount(), DevicesInWorld()) << "one device per component";
    };

    // Far longer than four 1 s cycles, so the machine has stopped because of its output and not
    // because time ran out.
    Seconds(8.0f);
    expectHeld(0);
    const int held = Output().Count();

    // As three waiting devices block a start, one of the four components is still on the board,
    // and it makes the replacement. The output returns to its earlier count while the world holds
    // one device more.
    TakeOne();
    Seconds(3.0f);
    expectHeld(1);
    EXPECT_EQ(Output().Count(), held);
}

TEST_F(PrintMachineTest, AMissingComponentHaltsTheMachineAndTheArmUntilOneOfItsColourArrives) {
    PrintMachine& machine = StartPhones({{"_defaultCreated", true}});
    Frames(1);
    EXPECT_FALSE(machine.IsWork());
    // The arm must stop with the machine; a speed left over would show it moving with nothing to
    // make.
    EXPECT_EQ(ArmSpeed(), 0.0f);

    Deliver(1, ColorType::RED);
    Frames(1);
    EXPECT_TRUE(machine.IsWork());
    // The speed is one divided by the cooldown: 1 / 2 s = 0.5.
    EXPECT_FLOAT_EQ(ArmSpeed(), 0.5f) << "one arm cycle per 2 s cooldown";
    Seconds(1.0f);
    EXPECT_TRUE(machine.IsWork()) << "working throughout the cooldown";
}

// The machine has no second colour, so its second board is coloured NONE and hidden. A component
// is put there on purpose, to show that the machine works from the first board alone.
TEST_F(PrintMachineTest, AnUnusedBoardIsHiddenNeverNeededAndNeverSpent) {
    PrintMachine& machine = StartPhones({{"_defaultCreated", true}});
    EXPECT_TRUE(Shown("P/Body/Board0"));
    EXPECT_FALSE(Shown("P/Body/Board1"));
    EXPECT_EQ(Board(0).Color(), ColorType::RED);
    EXPECT_EQ(Board(1).Color(), ColorType::NONE);

    Deliver(1, ColorType::GREEN, /*board=*/1);
    Deliver(1, ColorType::RED);
    // Longer than one 2 s cycle, so the only device is finished by the time of the checks.
    Seconds(2.5f);

    EXPECT_EQ(Output().Count(), 1);
    EXPECT_EQ(Board(1).ResourceCount(), 1);
    EXPECT_EQ(*machine.Colors(), (std::vector{ColorType::RED, ColorType::NONE}));
}

// This machine has a single colour, so the new level leaves its list as it was. The event is still
// raised once and the board is told RED again, so listeners must cope with being given a colour
// they already have.
TEST_F(PrintMachineTest, RaisingTheColoursLevelAnnouncesTheSameColoursAgain) {
    PrintMachine& machine = StartPhones({{"_defaultCreated", true}});
    int colourings = 0;
    machine.ChangeCreatingClothesColorsEvent.Subscribe([&](PrintMachine&) { ++colourings; });
    std::vector<ColorType> boardColours;
    Board(0).ChangeColorEvent.Subscribe([&](ColorType c) { boardColours.push_back(c); });

    Get<SaveableVariable>("P/ColorsLevel").SetValue(1);

    EXPECT_EQ(colourings, 1);
    EXPECT_EQ(boardColours, std::vector{ColorType::RED});
    EXPECT_EQ(*machine.Colors(), (std::vector{ColorType::RED, ColorType::NONE}));
}

// Level 1 takes the output and the first board from 4 to 6. The second board keeps its own 10, and
// the first announces its new capacity exactly once.
TEST_F(PrintMachineTest, RaisingTheStorageLevelRaisesTheOutputAndTheFirstBoardOnly) {
    StartPhones({{"_defaultCreated", true}});
    ASSERT_EQ(Output().StackSize(), 4);
    std::vector<int> capacities;
    Board(0).ChangeMaxResCountEvent.Subscribe([&](int c) { capacities.push_back(c); });

    Get<SaveableVariable>("P/StorageLevel").SetValue(1);

    EXPECT_EQ(Output().StackSize(), 6);
    EXPECT_EQ(Board(0).MaxResourceCount(), 6);
    EXPECT_EQ(Board(1).MaxResourceCount(), 10);
    EXPECT_EQ(capacities, std::vector{6});
}

TEST_F(PrintMachineTest, ABoardGaugeShowsCountOverCapacityInTheBoardsColour) {
    StartPhones({{"_defaultCreated", true}});
    const DyeModel& gauge = Get<DyeModel>("P/Body/Board0/Gauge");
    EXPECT_EQ(gauge.Color(), ColorType::RED);
    EXPECT_FLOAT_EQ(gauge.Fullness(), 0.0f);

    // No frame runs until the last step, so the machine cannot draw anything in and all three
    // components stay on the board: 3 / 4 = 0.75.
    Deliver(3, ColorType::RED);  // of 4
    EXPECT_FLOAT_EQ(gauge.Fullness(), 0.75f);
    // The count is unchanged but the capacity grows, so the gauge has to follow that event as
    // well: 3 / 6 = 0.5.
    Get<SaveableVariable>("P/StorageLevel").SetValue(1);  // of 6
    EXPECT_FLOAT_EQ(gauge.Fullness(), 0.5f);
    Frames(1);  // one is drawn in
    EXPECT_FLOAT_EQ(gauge.Fullness(), 2.0f / 6.0f);
}

TEST_F(PrintMachineTest, TheColoursLevelOpensTheSecondColourAndADeviceShortOfItIsMadeInTheFirst) {
    struct Case {
        const char* what;
        int colorsLevel;
        int red, green;                 // components waiting on the two boards
        std::vector<ColorType> device;  // the colours of the first device; empty: none is made
        int redLeft, greenLeft;
    };
    // In the third row the machine's colours are RED and GREEN, yet with no green component
    // waiting the device is made in RED and NONE. The last row shows that the first colour cannot
    // be left out the same way: both green components stay and nothing is made.
    const std::vector<Case> cases = {
        {"level 0: one colour, the second board hidden and never spent",
         0,
         1,
         1,
         {ColorType::RED, ColorType::NONE},
         0,
         1},
        {"level 1 with both colours: a device of the pair",
         1,
         1,
         1,
         {ColorType::RED, ColorType::GREEN},
         0,
         0},
        {"level 1 without the second colour: the first alone, no waiting",
         1,
         1,
         0,
         {ColorType::RED, ColorType::NONE},
         0,
         0},
        {"level 1 without the first colour: nothing", 1, 0, 2, {}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saved.DeleteAll();
        // Saved before the scene is loaded, so the machine starts at this level and no level
        // change is involved.
        saved.SetInt("P_ColorsLevel", c.colorsLevel);
        StartGame({PrintMachineObject("P", "CAMERA", "RED", {{"_defaultCreated", true}}, "GREEN")});
        Frames(1);
        // What the machine offers depends on the level alone, whatever lies on the boards, so it
        // is checked before anything is delivered.
        const std::vector<ColorType> machineColours =
            c.colorsLevel == 0 ? std::vector{ColorType::RED, ColorType::NONE}
                               : std::vector{ColorType::RED, ColorType::GREEN};
        EXPECT_EQ(*Machine().Colors(), machineColours);
        EXPECT_EQ(Shown("P/Body/Board1"), c.colorsLevel == 1);
        Deliver(c.red, ColorType::RED);
        Deliver(c.green, ColorType::GREEN, /*board=*/1);

        // Enough for one 2 s cycle.
        Seconds(2.5f);

        EXPECT_EQ(Board(0).ResourceCount(), c.redLeft);
        EXPECT_EQ(Board(1).ResourceCount(), c.greenLeft);
        if (c.device.empty()) {
            // With no device there is no head of the stack to read, so this row ends here, before
            // the dereference below.
            EXPECT_EQ(Output().Count(), 0);
            EXPECT_FALSE(Machine().IsWork());
            continue;
        }
        ASSERT_EQ(Output().Count(), 1);
        const Clothes& made = *Output().Items().Head()->gameObject().GetComponent<Clothes>();
        // Compared by contents, because a device short of the second colour cannot share the
        // machine's list of two.
        EXPECT_EQ(*made.Colors(), c.device);
        // The price follows the colours the device really has and not those of its machine: 4000
        // for one, 8000 for two.
        EXPECT_EQ(made.Cost(), c.device[1] == ColorType::NONE ? 4000 : 8000);
        // In the rows that get this far no red component is left, so the green ones still waiting
        // are all there should be.
        EXPECT_EQ(ComponentsInWorld(), c.greenLeft) << "what was drawn in is used up";
    }
}

// The level rises while the game runs, so the board has to appear and take its colour without a
// restart. A single announcement is enough for listeners to read the new pair.
TEST_F(PrintMachineTest, RaisingTheColoursLevelShowsTheSecondBoardAndTheShelfFollows) {
    StartGame({PrintMachineObject("P", "CAMERA", "RED", {{"_defaultCreated", true}}, "GREEN")});
    Frames(1);
    int colourings = 0;
    Machine().ChangeCreatingClothesColorsEvent.Subscribe([&](PrintMachine&) { ++colourings; });
    EXPECT_FALSE(Shown("P/Body/Board1"));

    Get<SaveableVariable>("P/ColorsLevel").SetValue(1);

    EXPECT_EQ(colourings, 1);
    EXPECT_TRUE(Shown("P/Body/Board1"));
    EXPECT_EQ(Board(1).Color(), ColorType::GREEN);
    EXPECT_EQ(*Machine().Colors(), (std::vector{ColorType::RED, ColorType::GREEN}));
}

// Component machines D0, D1, D2 in the given states and colours, a device machine "P" in a colour
// and the activator over them.
class DyeMachinesActivatorTest : public PrintMachineTest {
  protected:
    // Holds plain pointers, so the strings must outlive the setup; the tests pass literals.
    struct DyeSetup {
        const char* state;  // "closed", "open" or "created"
        const char* color;
    };
    static json DyeObject(int i, const DyeSetup& d) {
        json fields = json::object();
        // Converted to std::string because == on two char pointers would compare addresses. For
        // "closed" neither field is set, as that is the state without defaults.
        if (std::string(d.state) == "open")
            fields["_defaultOpen"] = true;
        if (std::string(d.state) == "created")
            fields["_defaultCreated"] = true;
        return DyeMachineObject(Cat("D", std::to_string(i)), d.color, fields);
    }
    // Names its machines by path, and the order of _dyeMachines is the order in which closed ones
    // are handed out.
    static json Activator() {
        return {{"name", "Activator"},
                {"components",
                 {{{"type", "DyeMachinesActivator"},
                   {"_dyeMachines", {"/D0", "/D1", "/D2"}},
                   {"_printMachines", {"/P"}}}}}};
    }
    // Needs exactly three setups, because the activator refers to D0, D1 and D2 and DyeMachines
    // reads all three. The device machine is listed, and so starts, before the component machines.
    void StartLevel(const std::vector<DyeSetup>& dyes, const std::string& color) {
        json objects = {Activator(), PrintMachineObject("P", "WATCH", color)};
        for (std::size_t i = 0; i < dyes.size(); ++i)
            objects.push_back(DyeObject(static_cast<int>(i), dyes[i]));
        StartGame(objects);
        Frames(1);
    }
    // "open ORANGE" and the like, for D0, D1 and D2.
    std::vector<std::string> DyeMachines() const {
        std::vector<std::string> looks;
        for (int i = 0; i < 3; ++i) {
            const DyeMachine& d = Get<DyeMachine>(Cat("D", std::to_string(i)));
            // Created is asked first, so "open" here means open and still to be bought.
            const char* state = d.IsCreated() ? "created" : d.IsOpen() ? "open" : "closed";
            looks.push_back(std::string(state) + " " + kColorNames[ColorIndex(d.Color())]);
        }
        return looks;
    }
    using Looks = std::vector<std::string>;
};

TEST_F(DyeMachinesActivatorTest, ACreatedDeviceMachineGetsAComponentMachineOfItsColour) {
    struct Case {
        const char* what;
        std::vector<DyeSetup> dyes;
        const char* color;
        Looks after;
    };
    // Only open or created machines count as making a colour. In the fourth row D2 is BLUE but
    // closed, so the search takes the first closed one, D0, and changes it from RED to BLUE. In
    // the last row nothing is closed, so ORANGE is left without a machine and none is recoloured.
    const std::vector<Case> cases = {
        {"none makes the colour: the first closed one is opened with it",
         {{"created", "RED"}, {"closed", "GREEN"}, {"closed", "BLUE"}},
         "ORANGE",
         {"created RED", "open ORANGE", "closed BLUE"}},
        {"an open one makes it already",
         {{"closed", "RED"}, {"open", "BLUE"}, {"closed", "GREEN"}},
         "BLUE",
         {"closed RED", "open BLUE", "closed GREEN"}},
        {"a created one counts as open",
         {{"created", "GREEN"}, {"closed", "RED"}, {"closed", "BLUE"}},
         "GREEN",
         {"created GREEN", "closed RED", "closed BLUE"}},
        {"a closed one of the colour is still opened in list order",
         {{"closed", "RED"}, {"closed", "GREEN"}, {"closed", "BLUE"}},
         "BLUE",
         {"open BLUE", "closed GREEN", "closed BLUE"}},
        {"all open: nothing to hand out",
         {{"open", "RED"}, {"open", "GREEN"}, {"created", "BLUE"}},
         "ORANGE",
         {"open RED", "open GREEN", "created BLUE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Machines opened or created in one row are saved, and would otherwise start that way in
        // the next.
        saved.DeleteAll();
        StartLevel(c.dyes, c.color);

        Get<PrintMachine>("P").CreateMachine();

        EXPECT_EQ(DyeMachines(), c.after);
    }
}

TEST_F(DyeMachinesActivatorTest, ColoursOfADeviceMachineThatIsNotCreatedOpenNothing) {
    StartLevel({{"closed", "RED"}, {"closed", "GREEN"}, {"closed", "BLUE"}}, "ORANGE");

    // ORANGE is made by none of the three, so a created device machine would have opened D0 with
    // it; this one is not created and must have no effect.
    Get<PrintMachine>("P").SetColors({ColorType::ORANGE});

    EXPECT_EQ(DyeMachines(), (Looks{"closed RED", "closed GREEN", "closed BLUE"}));
}

TEST_F(DyeMachinesActivatorTest, RaisingTheColoursLevelChecksTheComponentMachinesAgain) {
    StartLevel({{"closed", "RED"}, {"closed", "GREEN"}, {"closed", "BLUE"}}, "ORANGE");
    Get<PrintMachine>("P").CreateMachine();
    // The creation has just opened D0 in ORANGE. Painting it RED again leaves the colour without a
    // machine, so the next check has something to find.
    Get<DyeMachine>("D0").SetColor(ColorType::RED);

    // The device machine still has its one colour, but the level change announces it again. D0 is
    // open and now RED, so D1 is the first closed one and opens in ORANGE.
    Get<SaveableVariable>("P/ColorsLevel").SetValue(2);

    EXPECT_EQ(DyeMachines(), (Looks{"open RED", "open ORANGE", "closed BLUE"}));
}

TEST_F(DyeMachinesActivatorTest, TheSecondColourOfAMachineOpensAComponentMachineOfThatColour) {
    StartGame({Activator(), PrintMachineObject("P", "CAMERA", "RED", {}, "ORANGE"),
               DyeObject(0, {"created", "RED"}), DyeObject(1, {"closed", "GREEN"}),
               DyeObject(2, {"closed", "BLUE"})});
    Frames(1);
    Get<PrintMachine>("P").CreateMachine();
    // At level 0 only RED counts and D0 already makes it, so the ORANGE given to the machine opens
    // nothing yet.
    EXPECT_EQ(DyeMachines(), (Looks{"created RED", "closed GREEN", "closed BLUE"}));

    // Now ORANGE is in use too: D0 keeps RED, and D1, the first closed one, changes from GREEN to
    // ORANGE and opens.
    Get<SaveableVariable>("P/ColorsLevel").SetValue(1);

    EXPECT_EQ(DyeMachines(), (Looks{"created RED", "open ORANGE", "closed BLUE"}));
}

// When the device machine starts first, it announces its colours while D0 has not yet read its own
// keys and may look closed. D0 must still end up built, announced once as created and never as
// open.
TEST_F(DyeMachinesActivatorTest, ABoughtComponentMachineStaysBuiltWhicheverMachineStartsFirst) {
    for (const bool deviceMachineFirst : {true, false}) {
        SCOPED_TRACE(deviceMachineFirst ? "device machine first" : "component machine first");
        saved.DeleteAll();
        saved.SetInt("_Machine-PIsOpen", 1);
        saved.SetInt("_Machine-PIsCreated", 1);
        saved.SetInt("_Machine-D0IsOpen", 1);
        saved.SetInt("_Machine-D0IsCreated", 1);
        json p = PrintMachineObject("P", "WATCH", "RED");
        json d0 = DyeObject(0, {"closed", "RED"});
        // The activator leads in both orders; only the device machine and D0 change places.
        json objects = {Activator(), deviceMachineFirst ? p : d0, deviceMachineFirst ? d0 : p,
                        DyeObject(1, {"closed", "GREEN"}), DyeObject(2, {"closed", "BLUE"})};
        StartGame(objects);
        int opened = 0, created = 0;
        // Subscribed before the frame, since the start-up is the only time these events are
        // expected.
        Count(Get<DyeMachine>("D0").OpenMachineEvent, opened);
        Count(Get<DyeMachine>("D0").CreateMachineEvent, created);
        Frames(1);

        EXPECT_EQ(DyeMachines(), (Looks{"created RED", "closed GREEN", "closed BLUE"}));
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(created, 1);
        // An opening that came too early must not have reset the saved creation, or the purchase
        // would be gone in the next game.
        EXPECT_EQ(StoredInt("_Machine-D0IsCreated"), 1);
        EXPECT_TRUE(Shown("D0/Body"));
    }
}

TEST_F(DyeMachinesActivatorTest, ARestartedGameKeepsWhatWasBoughtAndItsLevels) {
    const std::vector<DyeSetup> dyes = {{"closed", "GREEN"}, {"closed", "RED"}, {"closed", "BLUE"}};
    StartLevel(dyes, "GREEN");
    Get<PrintMachine>("P").CreateMachine();
    ASSERT_EQ(DyeMachines(), (Looks{"open GREEN", "closed RED", "closed BLUE"}));
    Get<DyeMachine>("D0").CreateMachine();
    // The default cooldown is 2 s and level 1 makes it 1 s, so the value checked after the restart
    // can only come from the saved level.
    Get<SaveableVariable>("P/SpeedLevel").SetValue(1);

    // The store is kept between the two games. D0 is set up as closed again, so its created state
    // must come from its keys, and the activator must count it as making GREEN and open no second
    // machine.
    StartLevel(dyes, "GREEN");

    const PrintMachine& machine = Get<PrintMachine>("P");
    EXPECT_TRUE(machine.IsCreated());
    EXPECT_TRUE(Shown("P/Body"));
    EXPECT_FLOAT_EQ(machine.CreatingCooldown(), 1.0f);
    EXPECT_EQ(machine.ClothesType(), ClothesType::WATCH);
    EXPECT_EQ(Board(0).Color(), ColorType::GREEN);
    EXPECT_EQ(DyeMachines(), (Looks{"created GREEN", "closed RED", "closed BLUE"}));
}

TEST_F(PrintMachineTest, FactoriesReplacedWhileADeviceIsMadeLeaveTheMachineWorking) {
    PrintMachine& machine = StartPhones({{"_defaultCreated", true}});
    Deliver(1, ColorType::RED);
    // Past the middle of the cooldown at 1 s and before its end at 2 s, so both a component and a
    // device are under way when their factories go.
    Seconds(1.2f);  // the device is on its way, the component shrinking
    ASSERT_EQ(DevicesInWorld(), 1);

    Load({{"objects",
           {machines_test::DyeFactoryObject("NewDyeFactory"),
            machines_test::ClothesFactoryObject("NewClothesFactory")}}});
    // Runs past the time the first device would have arrived, so a leftover step of that cycle
    // would show up here.
    Seconds(2.0f);
    EXPECT_EQ(Output().Count(), 0) << "the device went with its factory";
    EXPECT_EQ(DevicesInWorld(), 0);

    // A second full cycle proves that the machine is not stuck waiting for the objects it lost.
    Deliver(1, ColorType::RED);
    Seconds(2.2f);
    EXPECT_EQ(Output().Count(), 1);
    // The device has to come from the factory now in place, so the machine may not hold on to the
    // earlier one.
    EXPECT_EQ(Output().Items().Head()->gameObject().parent()->name(), "NewClothesFactory");
    EXPECT_TRUE(machine.IsCreated());
}

#if GF_CAN_COUNT_ALLOCATIONS
TEST_F(PrintMachineTest, MakingADeviceAndWaitingForComponentsAllocateNothingPerFrame) {
    StartPhones({{"_defaultCreated", true}});
    // Ten frames first, so that whatever the start-up allocates is not counted as part of the
    // waiting.
    Frames(10);
    EXPECT_EQ(test::AllocationsIn([&] { Seconds(1.0f); }), 0) << "waiting for a component";

    Deliver(1, ColorType::RED);
    // The start of the cycle falls in these two frames, outside the measurement.
    Frames(2);
    // Ends at about 0.8 s, before the device is made at 1 s, so only the component's movement is
    // measured.
    EXPECT_EQ(test::AllocationsIn([&] { Seconds(0.8f); }), 0) << "drawing the component in";
    // Steps over the making of the device, to about 1.1 s, without counting; a new object may
    // allocate.
    Seconds(0.3f);
    ASSERT_EQ(DevicesInWorld(), 1);
    // Stops at about 1.7 s, short of the 2 s at which the device reaches the output, so its
    // arrival is not counted either.
    EXPECT_EQ(test::AllocationsIn([&] { Seconds(0.6f); }), 0) << "the device on its way";
}
#endif

}  // namespace
}  // namespace gf
