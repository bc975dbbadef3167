// What item stacks hand out and hold: the extraction end and the kind searches of both layouts,
// the capacity, the change notification, and items or stacks that are destroyed while linked.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "items/ItemsFixture.h"

namespace gf {
namespace {

using test::ItemsTest;
using test::StackConfig;
using Colors = std::vector<ColorType>;
using Names = std::vector<std::string>;

// Short names keep each row of the case table readable. N only fills the colour field of specs and
// requests that make no use of one; no case searches for a component of that colour.
constexpr auto R = ColorType::RED;
constexpr auto G = ColorType::GREEN;
constexpr auto B = ColorType::BLUE;
constexpr auto N = ColorType::NONE;
constexpr auto WATCH = ClothesType::WATCH;
constexpr auto CAMERA = ClothesType::CAMERA;

// One item put into the stack: a component, a device (with or without a colour list) or an item
// of no kind the stacks search for (money).
struct ItemSpec {
    // The kind decides which of the fields below are read: Make uses color for a Component, type
    // and colors for a Device, and just the name for a Plain item. The other fields keep their
    // defaults and have no effect.
    enum Kind { Component, Device, Plain } kind;
    const char* name;
    ColorType color = ColorType::NONE;
    ClothesType type = ClothesType::WATCH;
    // Nullopt and an empty list are different devices. With nullopt the fixture skips
    // ChangeColors, so the device has no list; with Colors{} it gets a list of length zero, which
    // can match a request for no colours.
    std::optional<Colors> colors = std::nullopt;
};
ItemSpec Comp(const char* name, ColorType color) {
    return {ItemSpec::Component, name, color};
}
ItemSpec Dev(const char* name, ClothesType type, std::optional<Colors> colors) {
    return {ItemSpec::Device, name, N, type, std::move(colors)};
}
ItemSpec Money(const char* name) {
    return {ItemSpec::Plain, name};
}

// A search as data, so that one table can drive the five TryExtract calls. Extract picks the call
// by kind and passes on just the fields that call takes.
struct Request {
    enum Kind { Any, DyeOfColor, AnyDye, DeviceWithColors, DeviceOfType } kind;
    ColorType color = ColorType::NONE;
    ClothesType type = ClothesType::WATCH;
    // Order and length count: {B, R} finds a device coloured B then R, but not one coloured R then
    // B. An empty list asks for a device with an empty list, not for a device of whatever colours.
    Colors colors = {};
};
const Request kAny{Request::Any};
const Request kAnyDye{Request::AnyDye};
Request DyeOf(ColorType color) {
    return {Request::DyeOfColor, color};
}
Request DeviceOf(ClothesType type, Colors colors) {
    return {Request::DeviceWithColors, N, type, std::move(colors)};
}
// Leaving the colours out changes the kind of search: DeviceOf(WATCH) accepts a watch of any
// colours, while DeviceOf(WATCH, {}) calls the overload above and accepts just a watch whose list
// is empty.
Request DeviceOf(ClothesType type) {
    return {Request::DeviceOfType, N, type};
}

enum class Layout { Pile, PileAddingAtTheBottom, Slots };

class ItemsStackTest : public ItemsTest {
  protected:
    // The default capacity of 10 is above what the tests add, so a test about order or kinds never
    // meets a refusal by accident. Tests about capacity pass their own size.
    ItemsStack& Make(Layout layout, int stackSize = 10) {
        switch (layout) {
            case Layout::Pile:
                return Pile({.stackSize = stackSize});
            case Layout::PileAddingAtTheBottom:
                return Pile({.stackSize = stackSize, .addFirst = false});
            case Layout::Slots:
                // The refresh time of 0.2 s is 12 frames at 1/60 s, so the tests that step 30
                // frames run past the end of a glide.
                return Slots({platform::Vec3(0), platform::Vec3(1, 0, 0), platform::Vec3(2, 0, 0)},
                             0.2f, {.stackSize = stackSize});
        }
        // Reached only by a value outside the enum; it gives the function a result on every path.
        return Pile();
    }

    // Builds a new item in the world but does not add it to a stack; the caller does that. The
    // kinds are scoped to ItemSpec, so ItemSpec::Device and the fixture's builder Device() can be
    // used side by side.
    CollectableItem& Make(const ItemSpec& s) {
        switch (s.kind) {
            case ItemSpec::Component:
                return Component(s.name, s.color);
            case ItemSpec::Device:
                return Device(s.name, s.type, s.colors);
            case ItemSpec::Plain:
                break;
        }
        return Plain(s.name);
    }

    // Runs the request; the name of the item handed out, or "none". The out value must be reset
    // to none on failure, so it starts out pointing at a decoy.
    std::string Extract(ItemsStack& stack, const Request& r) {
        // The decoy carries a CollectableItem, a Clothes and a Dye, so the out pointer of each
        // request type can start non-null. It is never added to the stack: a call that reports
        // success without setting the pointer yields "Decoy", which no case expects.
        CollectableItem& decoy = Device("Decoy", WATCH, Colors{});
        decoy.gameObject().AddComponent<Dye>();
        // Taking the base Component lets one lambda serve all three out types. It keeps the two
        // half-right outcomes apart from the proper ones: failure with the pointer still set, and
        // success with a null pointer, each give a text that matches no expected name.
        const auto nameOf = [](bool ok, platform::Component* out) -> std::string {
            if (!ok)
                return out == nullptr ? "none" : "none, but the out value was left set";
            return out ? out->gameObject().name() : "success without an item";
        };
        switch (r.kind) {
            case Request::Any: {
                CollectableItem* out = &decoy;
                const bool ok = stack.TryExtract(out);
                return nameOf(ok, out);
            }
            case Request::DyeOfColor:
            case Request::AnyDye: {
                // The static type of the out pointer selects the family of TryExtract overloads,
                // so this must be a Dye pointer here and a Clothes pointer in the device branch
                // below.
                Dye* out = decoy.gameObject().GetComponent<Dye>();
                const bool ok = r.kind == Request::AnyDye ? stack.TryExtract(out)
                                                          : stack.TryExtract(out, r.color);
                return nameOf(ok, out);
            }
            case Request::DeviceWithColors:
            case Request::DeviceOfType: {
                Clothes* out = decoy.gameObject().GetComponent<Clothes>();
                const bool ok = r.kind == Request::DeviceOfType
                                    ? stack.TryExtract(out, r.type)
                                    : stack.TryExtract(out, r.type, r.colors);
                return nameOf(ok, out);
            }
        }
        return "unknown request";
    }
};

// Each case fills a fresh stack, makes one request, then checks the result, what is left in the
// stack and the number of notifications, so a failed search is also shown to change nothing.
TEST_F(ItemsStackTest, HandsOutTheItemAtItsExtractionEndOrTheFirstOfTheWantedKind) {
    struct Case {
        const char* what;
        Layout layout;
        std::vector<ItemSpec> added;  // in this order
        Request request;
        const char* expected;
    };
    // Both ends matter. Red1, watch and red2, added in that order, are listed head first as red2,
    // watch, red1. For a colour the pile starts at the tail and gives red1, the slots start at the
    // head and give red2. For any item it is the other way round: the pile gives its head, the
    // slots their tail.
    const std::vector<Case> cases = {
        // The extraction end.
        {"a pile gives its top: the last added",
         Layout::Pile,
         {Comp("a", R), Comp("b", R), Comp("c", R)},
         kAny,
         "c"},
        {"a pile adding at the bottom gives the first added",
         Layout::PileAddingAtTheBottom,
         {Comp("a", R), Comp("b", R), Comp("c", R)},
         kAny,
         "a"},
        {"slots give the tail: the first added",
         Layout::Slots,
         {Comp("a", R), Comp("b", R), Comp("c", R)},
         kAny,
         "a"},
        {"any item, of whatever kind", Layout::Pile, {Comp("a", R), Money("coins")}, kAny, "coins"},
        // Components: piles search from the bottom up, slots from slot 0 on.
        {"a pile gives the lowest red, skipping a device",
         Layout::Pile,
         {Comp("red1", R), Dev("watch", WATCH, Colors{R}), Comp("red2", R)},
         DyeOf(R),
         "red1"},
        {"slots give the red nearest slot 0",
         Layout::Slots,
         {Comp("red1", R), Dev("watch", WATCH, Colors{R}), Comp("red2", R)},
         DyeOf(R),
         "red2"},
        {"a pile adding at the bottom has the last added lowest",
         Layout::PileAddingAtTheBottom,
         {Comp("red1", R), Comp("red2", R)},
         DyeOf(R),
         "red2"},
        {"no component of that colour",
         Layout::Pile,
         {Comp("red", R), Comp("green", G)},
         DyeOf(B),
         "none"},
        {"any component skips money",
         Layout::Pile,
         {Comp("green", G), Money("coins")},
         kAnyDye,
         "green"},
        {"any component when there are none",
         Layout::Pile,
         {Money("coins"), Dev("watch", WATCH, Colors{R})},
         kAnyDye,
         "none"},
        // Devices.
        {"a device of the type and exactly these colours",
         Layout::Pile,
         {Dev("rb", WATCH, Colors{R, B}), Dev("br", WATCH, Colors{B, R})},
         DeviceOf(WATCH, {B, R}),
         "br"},
        {"neither reversed nor shorter colours match",
         Layout::Pile,
         {Dev("br", WATCH, Colors{B, R}), Dev("r", WATCH, Colors{R})},
         DeviceOf(WATCH, {R, B}),
         "none"},
        {"the right colours on another kind do not match",
         Layout::Pile,
         {Dev("camera", CAMERA, Colors{R, B})},
         DeviceOf(WATCH, {R, B}),
         "none"},
        {"a device without a colour list matches no colours",
         Layout::Pile,
         {Dev("bare", WATCH, std::nullopt), Dev("plain", WATCH, Colors{})},
         DeviceOf(WATCH, {}),
         "plain"},
        {"a pile gives the lowest device of the type",
         Layout::Pile,
         {Dev("camera", CAMERA, Colors{R}), Dev("w1", WATCH, Colors{G}),
          Dev("w2", WATCH, Colors{B})},
         DeviceOf(WATCH),
         "w1"},
        {"slots give the device of the type nearest slot 0",
         Layout::Slots,
         {Dev("w1", WATCH, Colors{G}), Dev("w2", WATCH, Colors{B}),
          Dev("camera", CAMERA, Colors{R})},
         DeviceOf(WATCH),
         "w2"},
        {"no device of the type",
         Layout::Slots,
         {Dev("camera", CAMERA, Colors{R}), Comp("r", R)},
         DeviceOf(WATCH),
         "none"},
        // Empty stacks.
        {"an empty pile, any item", Layout::Pile, {}, kAny, "none"},
        {"empty slots, any item", Layout::Slots, {}, kAny, "none"},
        {"an empty pile, a colour", Layout::Pile, {}, DyeOf(R), "none"},
        {"an empty pile, any component", Layout::Pile, {}, kAnyDye, "none"},
        {"empty slots, a device with colours", Layout::Slots, {}, DeviceOf(WATCH, {R}), "none"},
        {"empty slots, a device of the type", Layout::Slots, {}, DeviceOf(WATCH), "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemsStack& stack = Make(c.layout);
        for (const ItemSpec& item : c.added)
            stack.AddItem(&Make(item));
        // Taken after filling, as is the counter below, so the additions do not show up as changes
        // caused by the request.
        const Names before = NamesOf(stack);
        const int& changes = CountChanges(stack);

        const std::string got = Extract(stack, c.request);

        EXPECT_EQ(got, c.expected);
        Names after = before;
        // Erases by name, which works because names are unique within a case. From c, b, a with
        // "c" handed out, b, a must remain. For "none" nothing matches, so the list must be
        // unchanged.
        std::erase(after, got);
        EXPECT_EQ(NamesOf(stack), after) << "only the handed-out item leaves, the rest keep order";
        EXPECT_EQ(changes, got == "none" ? 0 : 1);
        // The cases share one world and reuse names such as "red1", so each clears it before the
        // next begins.
        world.DestroyAll();
    }
}

TEST_F(ItemsStackTest, APileIsLastInFirstOutOrFirstInFirstOutByWhereItAddsItems) {
    for (const auto& [layout, expected] :
         {std::pair{Layout::Pile, Names{"c", "b", "a"}},
          std::pair{Layout::PileAddingAtTheBottom, Names{"a", "b", "c"}}}) {
        ItemsStack& stack = Make(layout);
        for (const char* name : {"a", "b", "c"})
            stack.AddItem(&Plain(name));

        Names taken;
        CollectableItem* item = nullptr;
        // The loop ends when TryExtract reports failure, so it depends on each success removing
        // its item. Items come out as c, b, a when added at the top, and as a, b, c when added at
        // the bottom.
        while (stack.TryExtract(item))
            taken.push_back(item->gameObject().name());

        EXPECT_EQ(taken, expected);
        EXPECT_TRUE(stack.IsEmpty());
        world.DestroyAll();
    }
}

TEST_F(ItemsStackTest, AFullStackIgnoresANewItemSilently) {
    ItemsStack& stack = Make(Layout::Pile, 5);
    for (const char* name : {"a", "b", "c", "d", "e"})
        stack.AddItem(&Plain(name));
    // An assertion that stops the test: if the five items did not fill the stack, the checks below
    // would say nothing about refusal.
    ASSERT_TRUE(stack.IsFool());
    const int& changes = CountChanges(stack);
    CollectableItem& extra = Plain("extra");

    stack.AddItem(&extra);

    EXPECT_EQ(stack.Count(), 5);
    EXPECT_TRUE(stack.IsFool());
    EXPECT_FALSE(stack.Items().Contains(&extra));
    EXPECT_EQ(changes, 0);
    // A second stack shows that the refusal left no link behind, as an item still tied to the
    // first stack might not be accepted here.
    ItemsStack& other = Pile({}, "Other");
    other.AddItem(&extra);  // the refused item is nobody's and free to go elsewhere
    EXPECT_EQ(NamesOf(other), Names{"extra"});
}

TEST_F(ItemsStackTest, LoweringOrRaisingTheCapacityDropsNothingAndIsAnnounced) {
    for (Layout layout : {Layout::Pile, Layout::Slots}) {
        ItemsStack& stack = Make(layout, 5);
        for (const char* name : {"a", "b", "c", "d", "e"})
            stack.AddItem(&Plain(name));
        const Names all = NamesOf(stack);
        const int& changes = CountChanges(stack);

        stack.SetStackSize(3);
        Frames(30);

        EXPECT_EQ(stack.StackSize(), 3);
        EXPECT_EQ(NamesOf(stack), all);
        // Five items against a capacity of 3: full has to mean at or above the capacity, since a
        // test for equality would call this stack free and let the next item in.
        EXPECT_TRUE(stack.IsFool());
        stack.AddItem(&Plain("refused"));
        EXPECT_EQ(stack.Count(), 5);

        stack.SetStackSize(7);
        Frames(30);

        EXPECT_EQ(NamesOf(stack), all);
        EXPECT_FALSE(stack.IsFool());
        stack.AddItem(&Plain("f"));
        EXPECT_EQ(stack.Count(), 6);
        // The steps are 5 to 3, 3 to 7, and the addition of f. The refused item adds nothing to
        // the count.
        EXPECT_EQ(changes, 3) << "two capacity changes and one addition";
        world.DestroyAll();
    }
}

TEST_F(ItemsStackTest, AnItemDestroyedWhileListedLeavesItsStack) {
    for (Layout layout : {Layout::Pile, Layout::Slots}) {
        ItemsStack& stack = Make(layout);
        for (const char* name : {"a", "b", "c"})
            stack.AddItem(&Plain(name));
        const int& changes = CountChanges(stack);

        // B sits between the other two, so its removal has to close a gap in the middle of the
        // list rather than drop an end. The item's destruction alone must tell the stack, as
        // nothing here extracts it.
        world.Destroy(world.Find("b"));
        Frames(30);  // the stack keeps laying out what is left

        EXPECT_EQ(stack.Count(), 2);
        EXPECT_EQ(NamesOf(stack), (Names{"c", "a"}));
        EXPECT_EQ(changes, 1);
        world.DestroyAll();
    }
}

TEST_F(ItemsStackTest, AHiddenStackHidesWhatItHoldsAndShowsItAgainWithItself) {
    for (Layout layout : {Layout::Pile, Layout::Slots}) {
        SCOPED_TRACE(layout == Layout::Pile ? "pile" : "slots");
        ItemsStack& stack = Make(layout);
        CollectableItem& a = Plain("a");
        CollectableItem& b = Plain("b");
        CollectableItem& asleep = Plain("asleep");
        // The stack has to remember which items it hid itself. If it simply showed everything on
        // its return, this item would wrongly appear.
        asleep.gameObject().SetActive(false);  // hidden by someone else before it came
        for (CollectableItem* item : {&a, &b, &asleep})
            stack.AddItem(item);
        const auto shown = [](const CollectableItem& item) {
            return item.gameObject().activeSelf();
        };

        // The room of the stack is no longer shown.
        stack.gameObject().SetActive(false);
        EXPECT_FALSE(shown(a));
        EXPECT_FALSE(shown(b));
        CollectableItem& late = Plain("late");
        stack.AddItem(&late);
        EXPECT_FALSE(shown(late)) << "an item joining a hidden stack is hidden too";
        CollectableItem* out = nullptr;
        // The item that leaves depends on the layout: the pile gives late, its newest, and the
        // slots give a, their oldest. The checks after this therefore walk the items still held,
        // or use b, which stays in both layouts.
        ASSERT_TRUE(stack.TryExtract(out));
        EXPECT_TRUE(shown(*out)) << "an item taken out is the taker's to show";

        stack.gameObject().SetActive(true);
        for (CollectableItem* item : stack.Items()) {
            if (item != &asleep) {
                EXPECT_TRUE(shown(*item)) << item->gameObject().name();
            }
        }
        EXPECT_FALSE(shown(asleep)) << "only what the stack hid comes back";
        // A disabled stack hides its items as well.
        stack.SetEnabled(false);
        EXPECT_FALSE(shown(b));
        stack.SetEnabled(true);
        EXPECT_TRUE(shown(b));
        world.DestroyAll();
        Frames();
    }
}

// The link between item and stack has to be cut from the stack's side too. The item outlives its
// first stack, joins another, and its own destruction must then reach the new one.
TEST_F(ItemsStackTest, ADestroyedStackLetsGoOfItsItems) {
    ItemsStack& doomed = Make(Layout::Pile);
    CollectableItem& a = Plain("a");
    doomed.AddItem(&a);

    world.Destroy(&doomed.gameObject());
    Frames();

    ItemsStack& next = Pile({}, "Next");
    next.AddItem(&a);
    EXPECT_EQ(NamesOf(next), Names{"a"});
    // Destroying the item after its move shows that it now reports to the second stack, which ends
    // up empty.
    world.Destroy(&a.gameObject());
    Frames();
    EXPECT_TRUE(next.IsEmpty());
}

}  // namespace
}  // namespace gf
