// The machine base: the state a machine starts in from its saved keys and defaults, opening and
// creating, the chain of previous machines in either start-up order, requests that arrive before a
// machine's own start-up, the working flag, and a restarted game.
#include "production/Machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "production/MachineFixture.h"

namespace gf {

// Passes the call on to Machine::SetIsWork, so a test can flip the flag itself instead of having
// to bring a machine into a working state.
struct MachineTestAccess {
    static void SetIsWork(Machine& m, bool value) { m.SetIsWork(value); }
};

namespace {

using machines_test::json;
using machines_test::MachineObject;
using machines_test::MachineTest;

// Records, in order, what the machines of a scene announce: "A open", "B created".
class Announcements {
  public:
    // Both handlers keep a raw pointer to this object, so it must stay in place and alive for as
    // long as the machine can still announce something. Call it before the frame that starts the
    // machine, or the start-up announcements are missed.
    void Listen(Machine& m, const std::string& name) {
        m.OpenMachineEvent.Subscribe([this, name](Machine&) { lines.push_back(name + " open"); });
        m.CreateMachineEvent.Subscribe(
            [this, name](Machine&) { lines.push_back(name + " created"); });
    }
    // One list serves all the machines listened to, so it also records the order between machines
    // and not only within one.
    std::vector<std::string> lines;
};
using Lines = std::vector<std::string>;

class MachineBaseTest : public MachineTest {
  protected:
    // The machine is looked up by name on every call, so after a second StartGame a test reaches
    // the machine of the new scene.
    Machine& MachineAt(const std::string& name) const { return Get<Machine>(name); }
    // "closed", "open" or "created", then which of the placeholder and the body are shown.
    std::string Look(const std::string& name) const {
        const Machine& m = MachineAt(name);
        // Created is tested first because a created machine is also stored as open ("1/1"); "open"
        // therefore means open and not yet created.
        std::string look = m.IsCreated() ? "created" : m.IsOpen() ? "open" : "closed";
        // The result of Find is used without a check, so the named machine must have both a Blank
        // and a Body child.
        if (world.Find(name + "/Blank")->activeSelf())
            look += " +blank";
        if (world.Find(name + "/Body")->activeSelf())
            look += " +body";
        return look;
    }
    // An empty optional leaves the key out altogether, which is a different start from a saved 0.
    // Call it before StartGame, so the keys are there when the machine starts.
    void Save(const std::string& name, std::optional<int> isOpen, std::optional<int> isCreated) {
        if (isOpen)
            saved.SetInt("_Machine-" + name + "IsOpen", *isOpen);
        if (isCreated)
            saved.SetInt("_Machine-" + name + "IsCreated", *isCreated);
    }
    // What the store holds for the machine: "open/created" flags, "-" for a missing key.
    std::string Stored(const std::string& name) const {
        const auto flag = [&](const char* suffix) {
            // A negative result stands for a missing key. Other numbers are printed as they are,
            // so a stored 2 shows as "2" and is not reduced to a flag.
            const int v = StoredInt("_Machine-" + name + suffix);
            return v < 0 ? std::string("-") : std::to_string(v);
        };
        return flag("IsOpen") + "/" + flag("IsCreated");
    }
};

TEST_F(MachineBaseTest, AMachineStartsInTheStateItsKeysAndDefaultsGive) {
    struct Case {
        const char* what;
        std::optional<int> isOpen, isCreated;
        json defaults;
        const char* look;
        Lines announced;
        const char* stored;
    };
    // Defaults win over saved zeros: the last row saves 0/0, starts created and ends as 1/1. A
    // machine that starts created announces only that, with no "M open" before it. The 2/7 row
    // starts closed and leaves the odd values in the store untouched.
    const std::vector<Case> cases = {
        {"nothing saved", {}, {}, json::object(), "closed", {}, "-/-"},
        {"saved open", 1, 0, json::object(), "open +blank", {"M open"}, "1/0"},
        {"saved created", 1, 1, json::object(), "created +body", {"M created"}, "1/1"},
        {"a stored value other than 1 is false", 2, 7, json::object(), "closed", {}, "2/7"},
        {"open by default", {}, {}, {{"_defaultOpen", true}}, "open +blank", {"M open"}, "1/0"},
        {"open by default, saved created",
         1,
         1,
         {{"_defaultOpen", true}},
         "created +body",
         {"M created"},
         "1/1"},
        {"created by default, whatever is saved",
         0,
         0,
         {{"_defaultCreated", true}},
         "created +body",
         {"M created"},
         "1/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row's start-up may write keys, so the store is emptied or they would decide the
        // next row's state.
        saved.DeleteAll();
        Save("M", c.isOpen, c.isCreated);
        StartGame({MachineObject("M", "Machine", c.defaults)});
        Announcements heard;
        // The machine starts up during the frame below, so the listener has to be in place by now.
        heard.Listen(MachineAt("M"), "M");

        Frames(1);

        EXPECT_EQ(Look("M"), c.look);
        EXPECT_EQ(heard.lines, c.announced);
        EXPECT_EQ(Stored("M"), c.stored);
        EXPECT_EQ(MachineAt("M").SaveKeyPrefix(), "_Machine-M");
    }
}

// Repeated calls announce again although the state no longer changes, so two openings and two
// creations give four lines. Opening after the creation is the exception: it adds no line and
// writes nothing.
TEST_F(MachineBaseTest, OpeningAndCreatingShowSaveAndAnnounceEveryTime) {
    StartGame({MachineObject("M", "Machine")});
    Frames(1);
    Machine& m = MachineAt("M");
    Announcements heard;
    heard.Listen(m, "M");

    m.OpenMachine();
    m.OpenMachine();
    EXPECT_EQ(Look("M"), "open +blank");
    EXPECT_EQ(Stored("M"), "1/0");

    m.CreateMachine();
    m.CreateMachine();
    EXPECT_EQ(Look("M"), "created +body");
    EXPECT_EQ(Stored("M"), "1/1");

    // The count is taken after both creations, so a difference can only come from the opening that
    // follows.
    const int flushes = saved.FlushCount();
    m.OpenMachine();
    EXPECT_EQ(saved.FlushCount(), flushes) << "opening a created machine writes nothing";
    EXPECT_EQ(Look("M"), "created +body");
    EXPECT_EQ(heard.lines, (Lines{"M open", "M open", "M created", "M created"}));
}

// Creation needs no opening first. The open flag is still stored with the created one, giving
// "1/1", yet no "M open" is announced.
TEST_F(MachineBaseTest, CreatingAClosedMachineBuildsItStraightAway) {
    StartGame({MachineObject("M", "Machine")});
    Frames(1);
    Announcements heard;
    heard.Listen(MachineAt("M"), "M");

    MachineAt("M").CreateMachine();

    EXPECT_EQ(Look("M"), "created +body");
    EXPECT_EQ(Stored("M"), "1/1");
    EXPECT_EQ(heard.lines, Lines{"M created"});
}

TEST_F(MachineBaseTest, TheWorkingFlagAnnouncesOnlyChanges) {
    StartGame({MachineObject("M", "Machine")});
    Machine& m = MachineAt("M");
    int changes = 0;
    Count(m.WorkStatusChangedEvent, changes);

    // The flag starts false, so the first, third and fifth values are changes and the two repeats
    // are not: three in all.
    for (const bool value : {true, true, false, false, true})
        MachineTestAccess::SetIsWork(m, value);

    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(m.IsWork());
}

// A previous machine "A" and a next machine "B", listed (and so started) in either order.
enum class Order { PreviousFirst, NextFirst };
// GoogleTest finds this overload through the namespace of Order and uses it to print the
// parameter, where it would otherwise show raw bytes.
void PrintTo(Order order, std::ostream* out) {
    *out << (order == Order::PreviousFirst ? "previous first" : "next first");
}

class MachineChainTest : public MachineBaseTest, public ::testing::WithParamInterface<Order> {
  protected:
    // Listens to both machines after the scene is built and before the frame that starts them, so
    // nothing said during start-up is lost in either order.
    void StartChain(json previous, json next, Announcements& heard) {
        const bool previousFirst = GetParam() == Order::PreviousFirst;
        // The order in the array is the order of start-up, which is what the parameter varies.
        StartGame(previousFirst ? json{previous, next} : json{next, previous});
        heard.Listen(MachineAt("A"), "A");
        heard.Listen(MachineAt("B"), "B");
        Frames(1);
    }
    // The fields are taken by value, so adding the link to A leaves the caller's object unchanged.
    static json Next(json fields = json::object()) {
        fields["_optionalPreviousMachine"] = "/A";
        return MachineObject("B", "Machine", fields);
    }
};

// B has two reasons to open, its saved flag and A's creation, and must still announce it once.
// Only B's line is counted, so the test does not depend on how it falls among A's.
TEST_P(MachineChainTest, TheNextMachineOpensWhenItsPreviousMachineIsCreated) {
    Save("B", 1, 0);
    Announcements heard;
    StartChain(MachineObject("A", "Machine", {{"_defaultCreated", true}}), Next(), heard);

    EXPECT_EQ(Look("A"), "created +body");
    EXPECT_EQ(Look("B"), "open +blank");
    EXPECT_EQ(Stored("B"), "1/0");
    EXPECT_EQ(std::count(heard.lines.begin(), heard.lines.end(), "B open"), 1);
}

// A is merely open here, which is not enough: B stays closed and silent despite its saved 1.
TEST_P(MachineChainTest, ASavedOpenFlagCountsForNothingWhileThePreviousMachineIsNotCreated) {
    Save("B", 1, 0);
    Announcements heard;
    StartChain(MachineObject("A", "Machine", {{"_defaultOpen", true}}), Next(), heard);

    EXPECT_EQ(Look("A"), "open +blank");
    EXPECT_EQ(Look("B"), "closed");
    EXPECT_EQ(heard.lines, Lines{"A open"});
}

// In the second row both B's own saved flags and A's creation call for building it, and whichever
// comes second must not announce it again.
TEST_P(MachineChainTest, AMachineBuiltWithItsPreviousMachineIsBuiltOnceWhicheverStartsFirst) {
    struct Case {
        const char* what;
        std::optional<int> savedOpen, savedCreated;
    };
    const std::vector<Case> cases = {
        {"first launch", {}, {}},
        {"built in an earlier game", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saved.DeleteAll();
        Save("B", c.savedOpen, c.savedCreated);
        Announcements heard;
        StartChain(MachineObject("A", "Machine", {{"_defaultCreated", true}}),
                   Next({{"_isCreateWithPrevious", true}}), heard);

        EXPECT_EQ(Look("B"), "created +body");
        EXPECT_EQ(Stored("B"), "1/1");
        EXPECT_EQ(std::count(heard.lines.begin(), heard.lines.end(), "B created"), 1);
    }
}

// B has no link to A here; the listener is the only tie. With A first, OpenMachine reaches B
// before B has read its keys, and the stored 1/1 must not fall back to 1/0. With B first, the
// machine is already created and the call changes nothing.
TEST_P(MachineChainTest, AnEarlierStartUpAskingToOpenASavedMachineDoesNotUndoItsCreation) {
    // A listener that opens B when A is created, as a shelf does with its device machine; A's
    // start-up may run before B's.
    Save("B", 1, 1);
    const bool previousFirst = GetParam() == Order::PreviousFirst;
    json a = MachineObject("A", "Machine", {{"_defaultCreated", true}});
    json b = MachineObject("B", "Machine");
    StartGame(previousFirst ? json{a, b} : json{b, a});
    MachineAt("A").CreateMachineEvent.Subscribe([this](Machine&) { MachineAt("B").OpenMachine(); });
    Announcements heard;
    heard.Listen(MachineAt("B"), "B");

    Frames(1);

    EXPECT_EQ(Look("B"), "created +body");
    EXPECT_EQ(Stored("B"), "1/1");
    EXPECT_EQ(heard.lines, Lines{"B created"});
}

TEST_P(MachineChainTest, ACreationAskedForBeforeTheStartUpHappensOnce) {
    const bool previousFirst = GetParam() == Order::PreviousFirst;
    json a = MachineObject("A", "Machine", {{"_defaultCreated", true}});
    json b = MachineObject("B", "Machine", {{"_defaultOpen", true}});
    StartGame(previousFirst ? json{a, b} : json{b, a});
    // With A first, this builds B before B's own start-up, which must then neither open it by
    // default nor announce the creation a second time.
    MachineAt("A").CreateMachineEvent.Subscribe(
        [this](Machine&) { MachineAt("B").CreateMachine(); });
    Announcements heard;
    heard.Listen(MachineAt("B"), "B");

    Frames(1);

    EXPECT_EQ(Look("B"), "created +body");
    EXPECT_EQ(Stored("B"), "1/1");
    // Started first, B opens by default before A's creation builds it.
    const Lines expected = previousFirst ? Lines{"B created"} : Lines{"B open", "B created"};
    EXPECT_EQ(heard.lines, expected);
}

INSTANTIATE_TEST_SUITE_P(BothStartUpOrders, MachineChainTest,
                         ::testing::Values(Order::PreviousFirst, Order::NextFirst),
                         [](const auto& info) {
                             // These become part of the test names, where GoogleTest accepts no
                             // spaces, so the text from PrintTo cannot be reused.
                             return info.param == Order::PreviousFirst ? "PreviousFirst"
                                                                       : "NextFirst";
                         });

// No frame passes between the call and the checks. A's creation builds B, because B is created
// with its previous machine, and B's creation in turn opens C. C lacks that field, so the chain
// stops there with C open.
TEST_F(MachineBaseTest, CreatingTheFirstMachineOfAChainRunsDownTheChainInTheSameCall) {
    json b = MachineObject("B", "Machine",
                           {{"_optionalPreviousMachine", "/A"}, {"_isCreateWithPrevious", true}});
    json c = MachineObject("C", "Machine", {{"_optionalPreviousMachine", "/B"}});
    StartGame({MachineObject("A", "Machine"), b, c});
    Frames(1);
    ASSERT_EQ(Look("C"), "closed");

    MachineAt("A").CreateMachine();

    EXPECT_EQ(Look("A"), "created +body");
    EXPECT_EQ(Look("B"), "created +body");
    EXPECT_EQ(Look("C"), "open +blank");
}

TEST_F(MachineBaseTest, ARestartedGameRebuildsWhatWasBoughtAndReopensWhatWasForSale) {
    // Kept in one constant so both games load the same level and only the saved keys can make them
    // differ.
    const json level = {MachineObject("A", "Machine", {{"_defaultOpen", true}}),
                        MachineObject("B", "Machine", {{"_optionalPreviousMachine", "/A"}}),
                        MachineObject("C", "Machine", {{"_optionalPreviousMachine", "/B"}})};
    StartGame(level);
    Frames(1);
    MachineAt("A").CreateMachine();
    ASSERT_EQ(Look("B"), "open +blank");

    // The store is not cleared, so A's saved creation now outranks its open default. B opens again
    // behind A, and C stays closed because B was never created.
    StartGame(level);
    Frames(1);

    EXPECT_EQ(Look("A"), "created +body");
    EXPECT_EQ(Look("B"), "open +blank");
    EXPECT_EQ(Look("C"), "closed");
}

TEST_F(MachineBaseTest, ADestroyedMachineStopsListeningToItsPreviousMachine) {
    StartGame({MachineObject("A", "Machine"),
               MachineObject("B", "Machine", {{"_optionalPreviousMachine", "/A"}})});
    Frames(1);
    Machine& a = MachineAt("A");
    // Compared as a difference, since A may have listeners other than B. A handler left behind
    // would be called on a destroyed machine by the creation below.
    const std::size_t listeners = a.CreateMachineEvent.HandlerCount();

    world.Destroy(world.Find("B"));
    Frames(1);
    a.CreateMachine();

    EXPECT_EQ(a.CreateMachineEvent.HandlerCount(), listeners - 1);
}

}  // namespace
}  // namespace gf
