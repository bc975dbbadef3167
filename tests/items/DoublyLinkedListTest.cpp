// The linked list behind the item stacks: adding at both ends, removing by identity, and walking
// the chain both ways.
#include "items/DoublyLinkedList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gf {
namespace {

// Equal by name only, so that two copies of one element can be told apart by their tag.
struct Tagged {
    std::string name;
    // The tag takes no part in operator==, and a zero tag is not printed: {"a"} shows as "a" and
    // {"a", 2} as "a2", though the two compare equal.
    int tag = 0;
    bool operator==(const Tagged& o) const { return name == o.name; }
};

using List = DoublyLinkedList<Tagged>;

std::vector<std::string> Forward(const List& list) {
    std::vector<std::string> out;
    for (const Tagged& t : list)
        out.push_back(t.name + (t.tag ? std::to_string(t.tag) : ""));
    return out;
}

// Collects the names through BackEnumerator. Comparing this with Forward shows a chain that was
// relinked in one direction only, which either walk alone could miss.
std::vector<std::string> Backward(const List& list) {
    std::vector<std::string> out;
    for (const Tagged& t : list.BackEnumerator())
        out.push_back(t.name + (t.tag ? std::to_string(t.tag) : ""));
    return out;
}

using Names = std::vector<std::string>;

TEST(DoublyLinkedListTest, TheFirstElementAddedAtEitherEndIsBothHeadAndTail) {
    List appended, prepended;
    appended.Add({"a"});
    prepended.AddFirst({"a"});

    // The loop goes over pointers because a braced list of List values would hold copies, and the
    // checks would then run on those instead of the two lists built above.
    for (const List* list : {&appended, &prepended}) {
        EXPECT_EQ(list->Count(), 1);
        EXPECT_FALSE(list->IsEmpty());
        EXPECT_EQ(list->Head().name, "a");
        EXPECT_EQ(list->Tail().name, "a");
        EXPECT_EQ(Forward(*list), Names{"a"});
        EXPECT_EQ(Backward(*list), Names{"a"});
    }
}

TEST(DoublyLinkedListTest, WalksHeadToTailForwardsAndTailToHeadBackwards) {
    List list;
    list.Add({"b"});
    list.Add({"c"});
    list.AddFirst({"a"});

    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments; a single name needs none.
    EXPECT_EQ(Forward(list), (Names{"a", "b", "c"}));
    EXPECT_EQ(Backward(list), (Names{"c", "b", "a"}));
    EXPECT_EQ(list.Head().name, "a");
    EXPECT_EQ(list.Tail().name, "c");
}

TEST(DoublyLinkedListTest, RemovingKeepsTheChainLinkedBothWays) {
    struct Case {
        const char* what;
        const char* removed;
        bool found;
        Names left;
    };
    // No case may remove the last element, because the loop reads front() and back() of the
    // expected names and Head() and Tail() of the list, which all need at least one element.
    const std::vector<Case> cases = {
        {"the head: its successor becomes the head", "a", true, {"b", "c"}},
        {"a middle element", "b", true, {"a", "c"}},
        {"the tail: its predecessor becomes the tail", "c", true, {"a", "b"}},
        {"an absent element changes nothing", "x", false, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        List list;
        for (const char* name : {"a", "b", "c"})
            list.Add({name});

        EXPECT_EQ(list.Remove({c.removed}), c.found);

        EXPECT_EQ(list.Count(), static_cast<int>(c.left.size()));
        EXPECT_EQ(Forward(list), c.left);
        // The expected backward walk is the remaining names reversed: after removing "b", {"a",
        // "c"} must read back as {"c", "a"}.
        EXPECT_EQ(Backward(list), Names(c.left.rbegin(), c.left.rend()));
        EXPECT_EQ(list.Head().name, c.left.front());
        EXPECT_EQ(list.Tail().name, c.left.back());
        EXPECT_FALSE(list.Contains({c.removed}));
    }
}

TEST(DoublyLinkedListTest, RemovingTheOnlyElementLeavesAnEmptyList) {
    List list;
    list.Add({"a"});

    EXPECT_TRUE(list.Remove({"a"}));

    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Forward(list), Names{});
    EXPECT_EQ(Backward(list), Names{});
    list.AddFirst({"b"});  // a fresh start: no stale links to the removed node
    EXPECT_EQ(Forward(list), Names{"b"});
    EXPECT_EQ(Backward(list), Names{"b"});
}

TEST(DoublyLinkedListTest, AnElementStoredTwiceIsRemovedNearestTheHeadFirst) {
    List list;
    list.Add({"a", 1});
    list.Add({"b"});
    list.Add({"a", 2});

    // The argument has tag 0 and equals both stored copies by name, so the surviving "a2" proves
    // that the search ran from the head and took out one match only.
    EXPECT_TRUE(list.Remove({"a"}));
    EXPECT_EQ(Forward(list), (Names{"b", "a2"}));
    EXPECT_TRUE(list.Contains({"a"}));

    EXPECT_TRUE(list.Remove({"a"}));
    EXPECT_EQ(Forward(list), Names{"b"});
    EXPECT_FALSE(list.Contains({"a"}));
}

TEST(DoublyLinkedListTest, ClearForgetsEverythingAndTheListCanBeRefilled) {
    List list;
    for (const char* name : {"a", "b", "c"})
        list.Add({name});

    list.Clear();

    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(Forward(list), Names{});
    EXPECT_FALSE(list.Contains({"a"}));
    list.Add({"d"});
    // Walking backwards must end at "d"; a link left over from before Clear would bring "c" into
    // the result.
    EXPECT_EQ(Backward(list), Names{"d"});
}

TEST(DoublyLinkedListDeathTest, HeadAndTailOfAnEmptyListAreProgrammingErrors) {
#ifdef NDEBUG
    // GTEST_SKIP returns from the test. Without it, a build with NDEBUG would still run the
    // statements inside EXPECT_DEBUG_DEATH and so call Head() and Tail() on an empty list with no
    // assert to stop them.
    GTEST_SKIP() << "asserts are off";
#endif
    List list;
    EXPECT_DEBUG_DEATH(list.Head(), "empty list");
    EXPECT_DEBUG_DEATH(list.Tail(), "empty list");
}

}  // namespace
}  // namespace gf
