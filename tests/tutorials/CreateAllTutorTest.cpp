// The production-loop tutorial: it waits for its previous machine, walks its arrow through the
// five steps of the loop, creates its end machine when the loop is done and never comes back once
// that machine is created, whichever order the machines start up in.
#include <gtest/gtest.h>

#include "TutorFixture.h"
#include "items/Clothes.h"

namespace gf::test {
namespace {

class CreateAllTutorTest : public TutorSceneTest {
  protected:
    platform::Transform* ArrowTarget() const {
        BorderArrow* arrow = LoopTutor()->Arrow();
        return arrow != nullptr ? arrow->Target() : nullptr;
    }
    platform::Transform* Point(int step) const {
        return &Obj("Points/P" + std::to_string(step)).transform();
    }
    CollectableItem* NewDevice() {
        return MakeDevice(ClothesType::GAMEPAD, {ColorType::RED})
            .gameObject()
            .GetComponent<CollectableItem>();
    }
    // Steps 1 and 2 done the way a player does them: a component picked up, then handed in.
    void TakeAndHandIn() {
        StackAt("PlayerStack").AddItem(&MakeComponent(ColorType::RED));
        CollectableItem* item = nullptr;
        ASSERT_TRUE(StackAt("PlayerStack").TryExtract(item));
        StackAt("Printer/Board0").AddItem(item);
    }
};

TEST_F(CreateAllTutorTest, AnEndMachineAlreadyCreatedRemovesTheTutorialWithoutAnArrow) {
    struct Row {
        const char* name;
        bool tutorialStartsFirst;
        bool deskCreatedBefore;  // the previous machine was bought in an earlier run too
    };
    for (const Row& row : {Row{"tutorial first, desk waiting", true, false},
                           Row{"machines first, desk waiting", false, false},
                           Row{"tutorial first, desk created", true, true},
                           Row{"machines first, desk created", false, true}}) {
        SCOPED_TRACE(row.name);
        saved.DeleteAll();
        saved.SetInt("_Machine-TutorDoneIsCreated", 1);
        if (row.deskCreatedBefore)
            saved.SetInt("_Machine-DeskIsCreated", 1);
        json tutor = json::array({CreateAllTutorObject()});
        if (row.tutorialStartsFirst)
            Relaunch(tutor);
        else
            Relaunch(json::array(), tutor);
        EXPECT_EQ(ArrowCount(), 0);
        EXPECT_EQ(LoopTutor(), nullptr) << "removed at its first frame";
    }
}

TEST_F(CreateAllTutorTest, ADeskAnnouncedAfterTheEndMachineWasCreatedStartsNothing) {
    LoadTutorScene({CreateAllTutorObject()});
    ASSERT_NE(LoopTutor(), nullptr);
    EXPECT_EQ(LoopTutor()->State(), "waiting");
    MachineAt("TutorDone").CreateMachine();  // bought some other way meanwhile
    MachineAt("Desk").CreateMachine();
    Frames(1);
    EXPECT_EQ(ArrowCount(), 0);
    EXPECT_EQ(LoopTutor(), nullptr);
}

TEST_F(CreateAllTutorTest, TheArrowLeadsThroughTheLoopAndTheEndMachineRemembersIt) {
    LoadTutorScene({CreateAllTutorObject()});
    EXPECT_EQ(ArrowCount(), 0) << "no arrow before the desk is bought";
    MachineAt("Desk").CreateMachine();
    ASSERT_EQ(LoopTutor()->State(), "step 1");
    EXPECT_EQ(ArrowTarget(), Point(1));
    EXPECT_EQ(ArrowCount(), 1);

    TakeAndHandIn();
    EXPECT_EQ(LoopTutor()->State(), "step 3") << "taken (step 2), then handed in (step 3)";
    EXPECT_EQ(ArrowTarget(), Point(3));

    // The device machine makes a device of what it was given: a rising count keeps the step.
    Seconds(3.0f);
    ASSERT_GE(StackAt("Printer/Output").Count(), 1) << "the printer made a device";
    EXPECT_EQ(LoopTutor()->State(), "step 3");
    StackAt("Printer/Output").AddItem(NewDevice());
    EXPECT_EQ(LoopTutor()->State(), "step 3");
    CollectableItem* device = nullptr;
    ASSERT_TRUE(StackAt("Printer/Output").TryExtract(device));
    EXPECT_EQ(LoopTutor()->State(), "step 4") << "a device taken out moves on";
    EXPECT_EQ(ArrowTarget(), Point(4));

    PutDevice();
    EXPECT_EQ(LoopTutor()->State(), "step 5");
    EXPECT_EQ(ArrowTarget(), Point(5));
    EXPECT_FALSE(MachineAt("TutorDone").IsCreated());

    StackAt("Money").AddItem(&MakeComponent(ColorType::NONE, "Note"));
    EXPECT_TRUE(MachineAt("TutorDone").IsCreated());
    EXPECT_EQ(saved.GetInt("_Machine-TutorDoneIsCreated", 0), 1);
    Frames(1);
    EXPECT_EQ(ArrowCount(), 0);
    EXPECT_EQ(LoopTutor(), nullptr);

    Relaunch({CreateAllTutorObject()});
    EXPECT_EQ(LoopTutor(), nullptr) << "a relaunch does not bring it back";
    EXPECT_EQ(ArrowCount(), 0);
}

TEST_F(CreateAllTutorTest, StepsWaitForTheirOwnChangeOnly) {
    LoadTutorScene({CreateAllTutorObject()});
    MachineAt("Desk").CreateMachine();
    // Things that belong to later steps do not skip ahead.
    StackAt("Money").AddItem(&MakeComponent(ColorType::NONE, "Note"));
    PutDevice();
    StackAt("Printer/Output").AddItem(NewDevice());
    EXPECT_EQ(LoopTutor()->State(), "step 1");
    EXPECT_FALSE(MachineAt("TutorDone").IsCreated());
}

}  // namespace
}  // namespace gf::test
