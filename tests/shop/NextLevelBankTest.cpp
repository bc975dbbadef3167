// The next-level bank: partial payments cut to what is missing, the sum saved under the bank's
// name across a restart, reaching the target once (effect, follow-up machine, next level a second
// later), the label counting down, the model's animation and the camera view of a bought bank.
#include <gtest/gtest.h>

#include <string>

#include "core/GameController.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Animator.h"
#include "platform/ui/UiText.h"
#include "production/Machine.h"
#include "shop/BigBankModelAnimationController.h"
#include "shop/MoneyFixture.h"
#include "shop/NextLevelBank.h"
#include "shop/NextLevelBankViewer.h"

namespace gf::money_test {
namespace {

using machines_test::MachineObject;

// Builds a level around one next-level bank, pays into it directly with AddMoney and follows the
// outcome through the sum, the store, the label, the animator, the machines and the level number.
// BankSetup carries what differs between tests, and StartLevel turns it into a level on the kept
// store, so a second call is a restarted game. The saved sum and the returning-player flag must be
// written before StartLevel, because the new world reads them. Much of the outcome comes with a
// delay, so tests step just short of a time and then just past it.
struct BankSetup {
    int targetSum = 25000;
    bool isIterateLevel = true;
    bool createNextMachine = false;
    bool withNextMachine = true;
    bool bankMachineCreated = false;
    bool labelShown = true;
};

class NextLevelBankTest : public MoneySceneTest {
  protected:
    void SetUp() override {
        MoneySceneTest::SetUp();
        // A controller left over from an earlier test would mix its run with this one, so the
        // setup stops here if one is still registered.
        ASSERT_EQ(GameController::Instance(), nullptr);
        // A returning player: the level run starts at once, without the start popup.
        saved.SetInt(GameController::IsNoFirstGameSaveKey, 1);
    }

    void StartLevel(const BankSetup& s = {}) {
        json bank = {{"type", "NextLevelBank"},        {"_isIterateLevel", s.isIterateLevel},
                     {"_bankMachine", "/BankMachine"}, {"_createNextMachine", s.createNextMachine},
                     {"_targetSum", s.targetSum},      {"_cameraObject", "./Camera"},
                     {"_initViewDelay", 1.0},          {"_initViewDuration", 2.0}};
        // Without a follow-up machine the key is left out entirely. The machine object itself is
        // still built, so a test can check that it stays closed.
        if (s.withNextMachine)
            bank["_nextMachine"] = "/NextMachine";
        StartGame(
            {{{"name", "FadeImage"}, {"components", {{{"type", "UiImage"}}}}},
             {{"name", "Fade"},
              {"components", {{{"type", "Fade"}, {"_isOn", true}, {"_image", "/FadeImage"}}}}},
             {{"name", "GameController"}, {"components", {{{"type", "GameController"}}}}},
             MachineObject("BankMachine", "Machine",
                           {{"_defaultOpen", true}, {"_defaultCreated", s.bankMachineCreated}}),
             MachineObject("NextMachine", "Machine"),
             {{"name", "Bank"},
              {"components", {bank}},
              {"children",
               {{{"name", "Camera"}, {"active", false}},
                {{"name", "Label"},
                 {"active", s.labelShown},
                 {"components",
                  {{{"type", "UiText"}},
                   {{"type", "ParticleEffect"}},
                   {{"type", "NextLevelBankViewer"},
                    {"_bank", "/Bank"},
                    {"_costTextField", "."},
                    {"_refreshTextDuration", 0.5},
                    {"_fx", "."}}}}},
                {{"name", "Model"},
                 {"components",
                  {{{"type", "Animator"}},
                   {{"type", "BigBankModelAnimationController"}, {"_bank", "/Bank"}}}}}}}}});
        // Fetched anew at each start, because the previous pointer belongs to a world that has
        // been replaced.
        bankObj = &Get<NextLevelBank>("Bank");
        reachedCount = 0;
        // Subscribed after loading but before the first frame, so a bank that is full from the
        // start is counted as well. The counter is reset above because the subscription belongs to
        // the new bank.
        bankObj->TargetSumReachedEvent.Subscribe([this] { ++reachedCount; });
    }

    NextLevelBank& Bank() { return *bankObj; }
    int Level() const { return GameVariables::Instance()->LevelNumber(); }
    std::string Label() { return Get<platform::UiText>("Bank/Label").text(); }
    int FxPlays() { return Get<platform::ParticleEffect>("Bank/Label").playCount(); }
    // Counts triggers on the current world's animator, so it starts again from zero after a
    // restart.
    int AddTriggers() {
        return Get<platform::Animator>("Bank/Model")
            .TriggerCount(BigBankModelAnimationController::AnimatorAddTriggerKey);
    }
    Machine& NextMachine() { return Get<Machine>("NextMachine"); }
    // The key is the object's name, Bank, followed by CurrentSum. The default of -1 tells a sum
    // that was never saved from a saved 0.
    int StoredSum() const { return saved.GetInt("BankCurrentSum", -1); }

    NextLevelBank* bankObj = nullptr;
    int reachedCount = 0;
};

TEST_F(NextLevelBankTest, TenPaymentsOfATenthReachTheTargetOnceAndOneSecondLaterTheLevelAdvances) {
    StartLevel();
    Frames(2);
    ASSERT_EQ(Level(), 1);
    for (int i = 0; i < 9; ++i)
        Bank().AddMoney(2500);
    // Nine payments of 2500 make 22500, one payment short, so nothing may have been announced yet.
    EXPECT_EQ(Bank().CurrentSum(), 22500);
    EXPECT_FALSE(Bank().IsTargetSumReached());
    EXPECT_EQ(reachedCount, 0);

    Bank().AddMoney(2500);
    EXPECT_TRUE(Bank().IsTargetSumReached());
    EXPECT_EQ(reachedCount, 1);
    EXPECT_EQ(FxPlays(), 1);
    EXPECT_EQ(StoredSum(), 25000);

    // 0.9 s and then 0.2 s more bracket the one-second delay: nothing has happened at 0.9 s, and
    // everything has by 1.1 s.
    Seconds(0.9f);
    EXPECT_FALSE(NextMachine().IsOpen());
    EXPECT_EQ(Level(), 1);
    Seconds(0.2f);
    EXPECT_TRUE(NextMachine().IsOpen());
    // The setup leaves the create option off, so the machine is opened for sale but not built.
    EXPECT_FALSE(NextMachine().IsCreated());
    EXPECT_EQ(Level(), 2);
    EXPECT_TRUE(GameController::Instance()->IsGameStart()) << "the next run has begun";
}

TEST_F(NextLevelBankTest, AWriteAfterTheTargetIsReachedDoesNotAdvanceTheLevelAgain) {
    StartLevel();
    Frames(2);
    Bank().AddMoney(25000);
    // Nothing is missing any more, so this is cut to 0, yet it still writes the sum. The reached
    // event must follow the first crossing and not each write.
    Bank().AddMoney(100);
    Bank().AddMoney(0);
    EXPECT_EQ(Bank().CurrentSum(), 25000);
    // Long enough for a second, wrongly started delay of one second to run out and show in the
    // level number.
    Seconds(2.0f);
    EXPECT_EQ(reachedCount, 1);
    EXPECT_EQ(FxPlays(), 1);
    EXPECT_EQ(Level(), 2);
}

TEST_F(NextLevelBankTest, PaymentsAreCutToWhatIsMissingAndNegativeOnesCountAsNothing) {
    struct Row {
        int paidBefore, payment, expected;
    };
    // With 23000 paid, 2000 is missing, so a payment of 5000 ends at 25000. The last row pays the
    // largest int and must end at the target too.
    const Row rows[] = {{23000, 5000, 25000}, {0, -50, 0},       {1000, 2500, 3500},
                        {24999, 1, 25000},    {10000, 0, 10000}, {0, 2147483647, 25000}};
    for (const Row& row : rows) {
        // Seeds the store first; the bank takes the sum over by the end of its first frame, before
        // the payment is made.
        saved.SetInt("BankCurrentSum", row.paidBefore);
        StartLevel();
        Frames(1);
        // No valid sum is -1, so a payment that changes nothing, such as 10000 + 0, still proves
        // that it was announced.
        int announced = -1;
        Bank().CurrentSumChangedEvent.Subscribe([&](int sum) { announced = sum; });
        Bank().AddMoney(row.payment);
        EXPECT_EQ(Bank().CurrentSum(), row.expected) << row.paidBefore << " + " << row.payment;
        EXPECT_EQ(announced, row.expected) << "every write is announced";
        EXPECT_EQ(StoredSum(), row.expected);
    }
}

TEST_F(NextLevelBankTest, ThePaidSumSurvivesARestartAndTheLabelShowsWhatIsMissing) {
    StartLevel();
    Frames(2);
    EXPECT_EQ(Label(), "$25.0k");
    EXPECT_EQ(AddTriggers(), 1) << "the load is a change too";
    Bank().AddMoney(10000);
    EXPECT_EQ(StoredSum(), 10000) << "saved under the bank's object name";
    // Just longer than the label's count-down of 0.5 s, so the text has reached its final value.
    Seconds(0.6f);
    EXPECT_EQ(Label(), "$15.0k");
    EXPECT_EQ(AddTriggers(), 2);

    StartLevel();
    Frames(1);
    EXPECT_EQ(Bank().CurrentSum(), 10000);
    EXPECT_FALSE(Bank().IsTargetSumReached());
    // This animator is new with the restarted world; the one trigger comes from loading the saved
    // 10000.
    EXPECT_EQ(AddTriggers(), 1) << "\"Add\" once at load";
    Seconds(0.6f);
    EXPECT_EQ(Label(), "$15.0k");
    EXPECT_EQ(Level(), 1);
}

TEST_F(NextLevelBankTest, TheLabelCountsDownOverItsDurationAndAHiddenLabelKeepsItsText) {
    StartLevel();
    Frames(2);
    Bank().AddMoney(20000);
    Seconds(0.25f);
    // The count runs from 25000 down to 5000. Half way through its 0.5 s an even pace would stand
    // at 15000, and the bounds ask for a value below that which has not yet arrived.
    const int halfway = Get<NextLevelBankViewer>("Bank/Label").ViewedSum();
    EXPECT_GT(halfway, 5000);
    EXPECT_LT(halfway, 15000);
    Seconds(0.3f);
    EXPECT_EQ(Label(), "$5.0k");

    Obj("Bank/Label").SetActive(false);
    // The missing sum drops to 1000, but the text must stay at the value it had when the label was
    // hidden.
    Bank().AddMoney(4000);
    Seconds(1.0f);
    EXPECT_EQ(Label(), "$5.0k") << "a hidden label starts no count-down";
}

TEST_F(NextLevelBankTest,
       WithoutLevelIterationTheFollowUpMachineIsOpenedOrCreatedButTheLevelStays) {
    struct Row {
        bool createNext, created;
    };
    for (const Row row : {Row{false, false}, Row{true, true}}) {
        // Without this the second round would load the full sum saved by the first and count as
        // reached before the payment. It also erases the returning-player flag, which is why that
        // is written again.
        saved.DeleteAll();
        saved.SetInt(GameController::IsNoFirstGameSaveKey, 1);
        StartLevel({.isIterateLevel = false, .createNextMachine = row.createNext});
        Frames(2);
        Bank().AddMoney(25000);
        Seconds(1.2f);
        // Either state is accepted here, and the next check tells them apart: the first row only
        // opens the machine, the second one builds it.
        EXPECT_TRUE(NextMachine().IsOpen() || NextMachine().IsCreated());
        EXPECT_EQ(NextMachine().IsCreated(), row.created) << "create " << row.createNext;
        EXPECT_EQ(Level(), 1);
    }
}

TEST_F(NextLevelBankTest, ABankWithoutAFollowUpMachineStillAdvances) {
    StartLevel({.withNextMachine = false});
    Frames(2);
    // 5000 more than the target; the surplus is cut, and the advance must not depend on a machine
    // to open.
    Bank().AddMoney(30000);
    Seconds(1.2f);
    EXPECT_EQ(Level(), 2);
    EXPECT_FALSE(NextMachine().IsOpen());
}

TEST_F(NextLevelBankTest, ABankFilledBeforeTheGameStoppedMovesOnOneSecondAfterItsFirstFrame) {
    struct Row {
        int target, saved;
    };
    // A target of 0 is reached at once; a sum saved against a larger target completes this one.
    for (const Row row : {Row{25000, 25000}, Row{0, 0}, Row{20000, 25000}}) {
        saved.DeleteAll();
        saved.SetInt(GameController::IsNoFirstGameSaveKey, 1);
        // A sum of 0 is not written, so that row starts like a bank nobody has paid into.
        if (row.saved > 0)
            saved.SetInt("BankCurrentSum", row.saved);
        StartLevel({.targetSum = row.target});
        Frames(1);
        EXPECT_TRUE(Bank().IsTargetSumReached()) << "target " << row.target;
        // A saved 25000 against a target of 20000 is cut to 20000, so the sum does not exceed the
        // target after loading.
        EXPECT_EQ(Bank().CurrentSum(), row.target);
        EXPECT_EQ(FxPlays(), 0) << "the label subscribes on its own first frame";
        Seconds(1.1f);
        EXPECT_TRUE(NextMachine().IsOpen()) << "target " << row.target;
        EXPECT_EQ(Level(), 2) << "target " << row.target;
        EXPECT_EQ(Label(), "$0");
    }
}

TEST_F(NextLevelBankTest, ABankMachineBoughtDuringPlayShowsTheCameraView) {
    StartLevel();
    // The purchase has to come well after the start, because one made in the first seconds is
    // treated like a machine that was already there.
    Seconds(10.0f);
    Get<Machine>("BankMachine").CreateMachine();
    Seconds(0.9f);
    EXPECT_FALSE(Shown("Bank/Camera"));
    Seconds(0.2f);
    EXPECT_TRUE(Shown("Bank/Camera")) << "after the delay";
    // The view opens 1 s after the purchase and lasts 2 s. This check falls at 2.9 s, the one
    // below at 3.1 s, on either side of its end at 3 s.
    Seconds(1.8f);
    EXPECT_TRUE(Shown("Bank/Camera"));
    Seconds(0.2f);
    EXPECT_FALSE(Shown("Bank/Camera")) << "for the view's duration";
}

TEST_F(NextLevelBankTest, ABankMachineCreatedAtLoadOrBoughtInTheFirstSecondsShowsNoView) {
    // The machine is already built when the level loads, so no purchase takes place during play.
    StartLevel({.bankMachineCreated = true});
    Seconds(8.0f);
    EXPECT_FALSE(Shown("Bank/Camera"));

    StartLevel();
    // Two seconds still lies within the opening period in which a purchase brings no view; the
    // test above waits ten.
    Seconds(2.0f);
    Get<Machine>("BankMachine").CreateMachine();
    Seconds(4.0f);
    EXPECT_FALSE(Shown("Bank/Camera"));
}

}  // namespace
}  // namespace gf::money_test
