// Elements held against the screen's edges: those that would overlap are spread along their edge
// in their order, as little as needed and within the edge; those clear of the others keep their
// places; an edge too short for all of them sends the lowest priorities off screen, and one that
// would cover a label of something on screen moves clear of it along the edge, or off screen.
#include "platform/ui/UiEdgeLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr Vec2 kScreen(540.0f, 960.0f);

struct Element {
    ScreenEdge edge;
    float along;  // where its rectangle would start along the edge
    float priority = 0.0f;
};

struct Placed {
    ScreenRect rect;  // after the layout
    ScreenEdge edge;
    float along;
};

// A 120 × 36 label against `edge` (wholly on screen, touching it), `along` its top or left side.
ScreenRect LabelAt(ScreenEdge edge, float along) {
    switch (edge) {
        case ScreenEdge::Left:
            return ScreenRect{0.0f, along, 120.0f, 36.0f};
        case ScreenEdge::Right:
            return ScreenRect{kScreen.x - 120.0f, along, 120.0f, 36.0f};
        case ScreenEdge::Top:
            return ScreenRect{along, 0.0f, 120.0f, 36.0f};
        case ScreenEdge::Bottom:
            return ScreenRect{along, kScreen.y - 36.0f, 120.0f, 36.0f};
    }
    return {};
}

bool Vertical(ScreenEdge edge) {
    return edge == ScreenEdge::Left || edge == ScreenEdge::Right;
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool OnScreen(const ScreenRect& r) {
    return r.x + r.width > 0.0f && r.x < kScreen.x && r.y + r.height > 0.0f && r.y < kScreen.y;
}

bool WhollyOnScreen(const ScreenRect& r) {
    return r.x >= -0.01f && r.x + r.width <= kScreen.x + 0.01f && r.y >= -0.01f &&
           r.y + r.height <= kScreen.y + 0.01f;
}

// Lays out one frame's elements and returns where each goes.
std::vector<Placed> LayOut(UiEdgeLayout& layout, std::uint64_t frame,
                           const std::vector<Element>& elements) {
    std::vector<UiEdgeLayout::Ticket> tickets(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        layout.Place(tickets[i], frame, LabelAt(elements[i].edge, elements[i].along),
                     elements[i].edge, elements[i].priority);
    }
    std::vector<Placed> out;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        ScreenRect r = LabelAt(elements[i].edge, elements[i].along);
        const Vec2 shift = layout.Shift(tickets[i], kScreen);
        r.x += shift.x;
        r.y += shift.y;
        out.push_back({r, elements[i].edge, elements[i].along});
    }
    return out;
}

TEST(UiEdgeLayoutTest, OverlappingElementsAreSpreadInOrderAndTheOthersKeepTheirPlaces) {
    using E = ScreenEdge;
    struct Case {
        std::string name;
        std::vector<Element> elements;
        std::vector<bool> moved;  // per element: whether the layout moves it
    };
    const std::vector<Case> cases = {
        {"three stacked on the left",
         {{E::Left, 400}, {E::Left, 404}, {E::Left, 410}},
         {true, true, true}},
        {"a pair and one apart",
         {{E::Right, 100}, {E::Right, 500}, {E::Right, 505}},
         {false, true, true}},
        {"two in the top corner stay on the edge", {{E::Left, 0}, {E::Left, 2}}, {false, true}},
        {"two at the bottom end", {{E::Left, 924}, {E::Left, 920}}, {false, true}},
        {"the same place on different edges",
         {{E::Left, 300}, {E::Right, 300}, {E::Top, 0}},
         {false, false, false}},
        {"along the bottom",
         {{E::Bottom, 200}, {E::Bottom, 260}, {E::Bottom, 330}},
         {true, true, true}},
        {"one alone", {{E::Top, 210}}, {false}},
    };
    UiEdgeLayout layout;
    std::uint64_t frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Placed> placed = LayOut(layout, ++frame, c.elements);
        float shiftSum = 0.0f;
        bool clampedByTheEdge = false;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            const ScreenRect before = LabelAt(p.edge, p.along);
            const float moved = Vertical(p.edge) ? p.rect.y - before.y : p.rect.x - before.x;
            EXPECT_EQ(Vertical(p.edge) ? p.rect.x : p.rect.y,
                      Vertical(p.edge) ? before.x : before.y)
                << "element " << i << " keeps its distance from the edge";
            EXPECT_EQ(moved != 0.0f, c.moved[i]) << "element " << i << " moved by " << moved;
            EXPECT_TRUE(WhollyOnScreen(p.rect)) << "element " << i;
            shiftSum += moved;
            const float along = Vertical(p.edge) ? p.rect.y : p.rect.x;
            const float end = along + (Vertical(p.edge) ? p.rect.height : p.rect.width);
            clampedByTheEdge |= along <= 0.0f || end >= (Vertical(p.edge) ? kScreen.y : kScreen.x);
            for (std::size_t j = 0; j < i; ++j) {
                const Placed& q = placed[j];
                if (q.edge != p.edge)
                    continue;
                EXPECT_FALSE(Overlap(p.rect, q.rect)) << "elements " << j << " and " << i;
                const float qAlong = Vertical(q.edge) ? q.rect.y : q.rect.x;
                EXPECT_EQ(q.along < p.along, qAlong < along)
                    << "elements " << j << " and " << i << " keep their order";
            }
        }
        if (!clampedByTheEdge) {
            EXPECT_NEAR(shiftSum, 0.0f, 0.01f) << "a spread group stays centred where it was";
        }
    }
}

TEST(UiEdgeLayoutTest, AnEdgeTooShortForAllSendsTheLowestPrioritiesOffScreen) {
    // Thirty labels 36 high cannot share an edge 960 high; priorities run down with the index
    // except for the last, which outranks them all.
    std::vector<Element> elements;
    for (int i = 0; i < 30; ++i)
        elements.push_back({ScreenEdge::Left, 400.0f + i, -static_cast<float>(i)});
    elements.back().priority = 10.0f;
    UiEdgeLayout layout;
    const std::vector<Placed> placed = LayOut(layout, 1, elements);
    int shown = 0;
    float lowestShown = 1e9f, highestHidden = -1e9f;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i));
        if (!OnScreen(placed[i].rect)) {
            EXPECT_LT(placed[i].rect.x + placed[i].rect.width, 0.0f) << "out past the left edge";
            highestHidden = std::max(highestHidden, elements[i].priority);
            continue;
        }
        ++shown;
        lowestShown = std::min(lowestShown, elements[i].priority);
        EXPECT_TRUE(WhollyOnScreen(placed[i].rect));
        for (std::size_t j = 0; j < i; ++j) {
            if (OnScreen(placed[j].rect)) {
                EXPECT_FALSE(Overlap(placed[i].rect, placed[j].rect)) << "and " << j;
            }
        }
    }
    EXPECT_LT(highestHidden, lowestShown) << "every element kept outranks every one sent off";
    EXPECT_TRUE(OnScreen(placed.back().rect));
    // As many as fit: 36 high each with a gap of 0.6 % of 540 between.
    const float gap = UiEdgeLayout::kGapShare * kScreen.x;
    EXPECT_EQ(shown, static_cast<int>((kScreen.y + gap) / (36.0f + gap)));
}

TEST(UiEdgeLayoutTest, AnEdgeElementThatWouldCoverALabelOnScreenMovesClearOfItOrGoesOffScreen) {
    // Chips on screen near the right edge, and a chip held at that edge over one, beside it,
    // clear of it, and where the labels on screen leave it no room.
    const ScreenRect chip{372.0f, 386.0f, 104.0f, 26.0f};
    const ScreenRect below{380.0f, 416.0f, 104.0f, 26.0f};
    const ScreenRect panel{400.0f, 0.0f, 140.0f, 960.0f};
    enum class Then { Stays, Moves, Hidden };
    struct Case {
        std::string name;
        std::vector<ScreenRect> onScreen;
        float along;
        Then then;
    };
    const std::vector<Case> cases = {
        {"over the chip", {chip}, 383.0f, Then::Moves},
        {"over two chips, one under the other", {chip, below}, 400.0f, Then::Moves},
        {"beside it", {chip}, 340.0f, Then::Stays},
        {"far from it", {chip}, 600.0f, Then::Stays},
        {"no room along the edge", {panel}, 500.0f, Then::Hidden},
        {"room only far along the edge",
         {ScreenRect{400.0f, 300.0f, 104.0f, 200.0f}},
         380.0f,
         Then::Hidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiEdgeLayout layout;
        std::vector<UiEdgeLayout::Ticket> labels(c.onScreen.size());
        for (std::size_t i = 0; i < c.onScreen.size(); ++i)
            layout.PlaceObstacle(labels[i], 1, c.onScreen[i]);
        UiEdgeLayout::Ticket held;
        const ScreenRect at = LabelAt(ScreenEdge::Right, c.along);
        layout.Place(held, 1, at, ScreenEdge::Right, 0.0f);
        for (const UiEdgeLayout::Ticket& label : labels)
            EXPECT_EQ(layout.Shift(label, kScreen), Vec2(0.0f)) << "a label on screen stays";
        const Vec2 shift = layout.Shift(held, kScreen);
        ScreenRect moved = at;
        moved.x += shift.x;
        moved.y += shift.y;
        switch (c.then) {
            case Then::Stays:
                EXPECT_EQ(shift, Vec2(0.0f));
                break;
            case Then::Moves:
                EXPECT_EQ(shift.x, 0.0f) << "along the edge";
                EXPECT_NE(shift.y, 0.0f);
                EXPECT_TRUE(WhollyOnScreen(moved));
                for (const ScreenRect& r : c.onScreen)
                    EXPECT_FALSE(Overlap(moved, r)) << "at " << moved.y;
                EXPECT_LE(std::abs(shift.y), UiEdgeLayout::kMaxSlide * at.height)
                    << "to a place nearby";
                break;
            case Then::Hidden:
                EXPECT_GT(moved.x, kScreen.x) << "out past the right edge";
                break;
        }
    }
}

TEST(UiEdgeLayoutTest, LabelsOnScreenThatWouldCoverOneKeptClearMoveUpOutOfItsWay) {
    // The count over the player, kept clear, and a zone's chip on screen in several places.
    const ScreenRect count{210.0f, 400.0f, 120.0f, 48.0f};
    const float gap = UiEdgeLayout::kGapShare * kScreen.x;
    struct Case {
        std::string name;
        ScreenRect chip;
        bool keepClear;
        float moved;  // up, in pixels
    };
    const std::vector<Case> cases = {
        {"just above it", {240.0f, 380.0f, 104.0f, 26.0f}, true, 380.0f + 26.0f - 400.0f + gap},
        {"low over it", {180.0f, 430.0f, 104.0f, 26.0f}, true, 430.0f + 26.0f - 400.0f + gap},
        {"beside it", {340.0f, 410.0f, 104.0f, 26.0f}, true, 0.0f},
        {"above it, touching", {240.0f, 374.0f, 104.0f, 26.0f}, true, 0.0f},
        {"over a label not kept clear", {240.0f, 380.0f, 104.0f, 26.0f}, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiEdgeLayout layout;
        UiEdgeLayout::Ticket countTicket, chipTicket;
        layout.PlaceObstacle(chipTicket, 1, c.chip);
        layout.PlaceObstacle(countTicket, 1, count, c.keepClear);
        EXPECT_EQ(layout.Shift(countTicket, kScreen), Vec2(0.0f)) << "the kept label stays";
        const Vec2 shift = layout.Shift(chipTicket, kScreen);
        EXPECT_EQ(shift.x, 0.0f);
        EXPECT_NEAR(-shift.y, c.moved, 1e-3f);
        if (c.keepClear) {
            const ScreenRect moved{c.chip.x, c.chip.y + shift.y, c.chip.width, c.chip.height};
            EXPECT_FALSE(Overlap(moved, count));
        }
    }

    // A label held at the right edge keeps off the chip where it moved to, not where it was.
    UiEdgeLayout layout;
    UiEdgeLayout::Ticket countTicket, chipTicket, held;
    const ScreenRect count2{400.0f, 400.0f, 120.0f, 48.0f};
    const ScreenRect chip{420.0f, 392.0f, 104.0f, 26.0f};
    layout.PlaceObstacle(countTicket, 1, count2, true);
    layout.PlaceObstacle(chipTicket, 1, chip);
    const ScreenRect at = LabelAt(ScreenEdge::Right, 360.0f);
    layout.Place(held, 1, at, ScreenEdge::Right, 0.0f);
    const Vec2 chipShift = layout.Shift(chipTicket, kScreen);
    ASSERT_LT(chipShift.y, 0.0f);
    const Vec2 heldShift = layout.Shift(held, kScreen);
    const ScreenRect heldAt{at.x + heldShift.x, at.y + heldShift.y, at.width, at.height};
    EXPECT_FALSE(
        Overlap(heldAt, ScreenRect{chip.x, chip.y + chipShift.y, chip.width, chip.height}));
    EXPECT_FALSE(Overlap(heldAt, count2));
}

TEST(UiEdgeLayoutTest, OnlyTheLatestFrameAndItsPlacedElementsAreMoved) {
    UiEdgeLayout layout;
    UiEdgeLayout::Ticket a, b;
    layout.Place(a, 1, LabelAt(ScreenEdge::Left, 300), ScreenEdge::Left, 0.0f);
    layout.Place(b, 1, LabelAt(ScreenEdge::Left, 300), ScreenEdge::Left, 0.0f);
    EXPECT_NE(layout.Shift(a, kScreen).y, 0.0f);

    // The next frame: b alone is at the edge; a's ticket is out of date.
    layout.Place(b, 2, LabelAt(ScreenEdge::Left, 300), ScreenEdge::Left, 0.0f);
    EXPECT_EQ(layout.Shift(a, kScreen), Vec2(0.0f));
    EXPECT_EQ(layout.Shift(b, kScreen), Vec2(0.0f));
    EXPECT_EQ(layout.size(), 1u);

    // Placed again in the same frame, an element moves rather than counting twice; withdrawn,
    // it leaves the edge to the others.
    layout.Place(a, 3, LabelAt(ScreenEdge::Left, 300), ScreenEdge::Left, 0.0f);
    layout.Place(b, 3, LabelAt(ScreenEdge::Left, 700), ScreenEdge::Left, 0.0f);
    layout.Place(b, 3, LabelAt(ScreenEdge::Left, 310), ScreenEdge::Left, 0.0f);
    EXPECT_EQ(layout.size(), 2u);
    EXPECT_NE(layout.Shift(a, kScreen).y, 0.0f);
    layout.Withdraw(b);
    EXPECT_EQ(layout.Shift(a, kScreen), Vec2(0.0f));
    EXPECT_EQ(layout.Shift(b, kScreen), Vec2(0.0f));
}

}  // namespace
}  // namespace platform
