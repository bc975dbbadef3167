/*
 * Records the rectangles that elements ask for in a frame, then works out one shift per element so
 * that those along an edge stop overlapping. Placing and withdrawing only change the item list and
 * mark the layout stale; the next Shift runs the whole layout, and later calls read its stored
 * result. Obstacles are lifted first, because each edge pass tests its elements against where the
 * obstacles ended up. A ticket holds an index into the item list, so items keep their slots for
 * the whole frame.
 */
#include "platform/ui/UiEdgeLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Left and right edges run down the screen, so their elements spread in y; those at the top and
// bottom spread in x.
bool Vertical(ScreenEdge edge) {
    return edge == ScreenEdge::Left || edge == ScreenEdge::Right;
}

float Along(Vec2 v, ScreenEdge edge) {
    return Vertical(edge) ? v.y : v.x;
}

float Along(const ScreenRect& r, ScreenEdge edge) {
    return Vertical(edge) ? r.y : r.x;
}

// An edge shared does not count.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

}  // namespace

ScreenRect UiEdgeLayout::Shifted(const Item& item) {
    return ScreenRect{item.rect.x + item.shift.x, item.rect.y + item.shift.y, item.rect.width,
                      item.rect.height};
}

// A default ticket and a fresh layout both hold frame 0, so 0 is ruled out here; frame numbers
// must start above it for tickets to count.
bool UiEdgeLayout::Current(const Ticket& ticket) const {
    return ticket.frame != 0 && ticket.frame == frame_ && ticket.index < items_.size();
}

void UiEdgeLayout::Place(Ticket& ticket, std::uint64_t frame, const ScreenRect& rect,
                         ScreenEdge edge, float priority) {
    Item item;
    item.rect = rect;
    item.edge = edge;
    item.priority = priority;
    item.start = Vertical(edge) ? rect.y : rect.x;
    item.length = Vertical(edge) ? rect.height : rect.width;
    Put(ticket, frame, item);
}

// The item's start and length stay 0, so code that needs an obstacle's extent has to read its
// rectangle.
void UiEdgeLayout::PlaceObstacle(Ticket& ticket, std::uint64_t frame, const ScreenRect& rect,
                                 bool keepClear) {
    Item item;
    item.rect = rect;
    item.obstacle = true;
    item.keepClear = keepClear;
    Put(ticket, frame, item);
}

// The first item of a new frame drops the old list, which makes earlier tickets stale. Placing
// again in the same frame overwrites the whole slot, so a withdrawn element becomes present again
// and keeps its place in the tie order.
void UiEdgeLayout::Put(Ticket& ticket, std::uint64_t frame, const Item& item) {
    if (frame != frame_) {
        items_.clear();
        frame_ = frame;
    }
    resolved_ = false;
    if (Current(ticket)) {
        items_[ticket.index] = item;
        return;
    }
    ticket.frame = frame;
    ticket.index = static_cast<std::uint32_t>(items_.size());
    items_.push_back(item);
}

void UiEdgeLayout::Withdraw(const Ticket& ticket) {
    if (!Current(ticket))
        return;
    // Only flagged, since erasing the item would shift the indices that other tickets hold.
    items_[ticket.index].present = false;
    resolved_ = false;
}

Vec2 UiEdgeLayout::Shift(const Ticket& ticket, Vec2 screen) {
    if (!Current(ticket) || !items_[ticket.index].present)
        return Vec2(0.0f);
    // The screen size counts only in the call that runs the layout; a different one passed later
    // has no effect until something is placed or withdrawn.
    if (!resolved_)
        Resolve(screen);
    return items_[ticket.index].shift;
}

void UiEdgeLayout::Resolve(Vec2 screen) {
    const float gap = kGapShare * std::min(screen.x, screen.y);
    // The layout can run more than once in a frame, and lifting adds to the shift, so old moves
    // must be cleared first.
    for (Item& item : items_) {
        item.shift = Vec2(0.0f);
        item.hidden = false;
    }
    MakeWayOnScreen(gap);
    for (ScreenEdge edge :
         {ScreenEdge::Left, ScreenEdge::Right, ScreenEdge::Top, ScreenEdge::Bottom}) {
        ResolveEdge(edge, screen, gap);
    }
    resolved_ = true;
}

void UiEdgeLayout::MakeWayOnScreen(float gap) {
    for (const Item& clear : items_) {
        if (!clear.present || !clear.keepClear)
            continue;
        for (Item& item : items_) {
            if (!item.present || !item.obstacle || item.keepClear)
                continue;
            const ScreenRect at = Shifted(item);
            // Screen y grows downwards: up is its bottom side just above the kept label's top.
            if (Overlap(at, clear.rect))
                item.shift.y += clear.rect.y - gap - (at.y + at.height);
        }
    }
}

void UiEdgeLayout::ResolveEdge(ScreenEdge edge, Vec2 screen, float gap) {
    sorted_.clear();
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        if (items_[i].present && !items_[i].obstacle && items_[i].edge == edge)
            sorted_.push_back(i);
    }
    if (sorted_.empty())
        return;
    const float span = Vertical(edge) ? screen.y : screen.x;

    // Too many for the edge: the lowest priorities go off screen until the rest fit.
    float total = -gap;
    // Starting from minus one gap leaves gaps only between elements: three of length 100 with a
    // gap of 6 need 312.
    for (std::uint32_t i : sorted_)
        total += items_[i].length + gap;
    while (total > span) {
        Item* lowest = nullptr;
        for (std::uint32_t i : sorted_) {
            Item& item = items_[i];
            // The strict comparison makes the element placed first go first among equal
            // priorities.
            if (!item.hidden && (lowest == nullptr || item.priority < lowest->priority))
                lowest = &item;
        }
        lowest->hidden = true;
        total -= lowest->length + gap;
    }
    for (std::uint32_t i : sorted_) {
        if (items_[i].hidden)
            Hide(items_[i], screen);
    }
    // Hidden elements must leave the list before clustering, or they would still take up room on
    // the edge.
    sorted_.erase(std::remove_if(sorted_.begin(), sorted_.end(),
                                 [this](std::uint32_t i) { return items_[i].hidden; }),
                  sorted_.end());
    if (sorted_.empty())
        return;

    // In the order of where they would sit; the order of placing breaks ties.
    std::sort(sorted_.begin(), sorted_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const float sa = items_[a].start, sb = items_[b].start;
        return sa < sb || (sa == sb && a < b);
    });

    // Each element starts a cluster of its own; a cluster that reaches into the one before joins
    // it, and the joined cluster sits where its members would put it on average, on the edge.
    const auto place = [span](Cluster& c) {
        // The inner max keeps the clamp's upper bound from falling below 0 when rounding makes the
        // cluster slightly longer than the edge.
        c.start = std::clamp(c.desiredSum / static_cast<float>(c.count), 0.0f,
                             std::max(0.0f, span - c.length));
    };
    clusters_.clear();
    for (std::uint32_t k = 0; k < sorted_.size(); ++k) {
        const Item& item = items_[sorted_[k]];
        Cluster next{k, 1, item.length, item.start, 0.0f};
        place(next);
        // A merge can move the joined cluster back into the one before it, so the test repeats
        // until there is a clear gap.
        while (!clusters_.empty()) {
            Cluster& before = clusters_.back();
            if (before.start + before.length + gap <= next.start)
                break;
            // Members of the later cluster sit this much further in, so each wants the joined
            // start that much earlier. Lengths of 100 wanted at 200 and 250 with a gap of 6 give
            // (200 + 250 - 106) / 2 = 172, placing them at 172 and 278.
            const float offset = before.length + gap;
            before.desiredSum += next.desiredSum - offset * static_cast<float>(next.count);
            before.count += next.count;
            before.length += gap + next.length;
            place(before);
            // Copied before the pop, which ends the life of the element that the reference names.
            next = before;
            clusters_.pop_back();
        }
        clusters_.push_back(next);
    }
    for (const Cluster& c : clusters_) {
        float at = c.start;
        for (std::uint32_t k = c.first; k < c.first + c.count; ++k) {
            Item& item = items_[sorted_[k]];
            const float d = at - item.start;
            item.shift = Vertical(edge) ? Vec2(0.0f, d) : Vec2(d, 0.0f);
            at += item.length + gap;
        }
    }

    // One that still covers a label that is not at an edge moves along the edge to the nearest
    // place clear of every label (just before or after one of them), if that is near enough to
    // where it would sit, or goes off screen.
    for (std::uint32_t i : sorted_) {
        Item& item = items_[i];
        // Edge neighbours are already spread apart, so only obstacles and the edge's ends are
        // tested here.
        if (!Blocked(i, item.start + Along(item.shift, edge), edge, span, false))
            continue;
        bool found = false;
        float best = 0.0f;
        // Candidates touch visible items at their present places, so an element moved earlier in
        // this loop is seen where it now is.
        for (std::uint32_t j = 0; j < items_.size(); ++j) {
            const Item& other = items_[j];
            if (j == i || !other.present || other.hidden ||
                (!other.obstacle && other.edge != edge)) {
                continue;
            }
            const float start = Along(other.rect, edge) + Along(other.shift, edge);
            const float end = start + (Vertical(edge) ? other.rect.height : other.rect.width);
            for (const float at : {start - gap - item.length, end + gap}) {
                const float slide = std::abs(at - item.start);
                // The slide is measured from the wanted place, not the spread one: an element 100
                // long may end up at most 150 pixels from it.
                if (slide <= kMaxSlide * item.length &&
                    (!found || slide < std::abs(best - item.start)) &&
                    !Blocked(i, at, edge, span, true)) {
                    best = at;
                    found = true;
                }
            }
        }
        if (found) {
            const float d = best - item.start;
            item.shift = Vertical(edge) ? Vec2(0.0f, d) : Vec2(d, 0.0f);
        } else {
            // Hide sets only the axis across the edge, so the spread along it has to be cleared
            // here.
            item.shift = Vec2(0.0f);
            Hide(item, screen);
        }
    }
}

bool UiEdgeLayout::Blocked(std::uint32_t index, float at, ScreenEdge edge, float span,
                           bool byEdgeElements) const {
    const Item& item = items_[index];
    if (at < 0.0f || at + item.length > span)
        return true;
    // Across the edge the element keeps the coordinate it was placed with; only its position along
    // the edge is tried.
    ScreenRect r = item.rect;
    (Vertical(edge) ? r.y : r.x) = at;
    for (std::uint32_t j = 0; j < items_.size(); ++j) {
        const Item& other = items_[j];
        if (j == index || !other.present || other.hidden)
            continue;
        if ((other.obstacle || (byEdgeElements && other.edge == edge)) &&
            Overlap(r, Shifted(other))) {
            return true;
        }
    }
    return false;
}

// Goes one pixel beyond the rim: on a screen 1920 wide, a right-edge element at x 1900 shifts by
// 21 to 1921. The flag also makes Blocked ignore it.
void UiEdgeLayout::Hide(Item& item, Vec2 screen) {
    item.hidden = true;
    const ScreenRect& r = item.rect;
    switch (item.edge) {
        case ScreenEdge::Left:
            item.shift.x = -(r.x + r.width) - 1.0f;
            break;
        case ScreenEdge::Right:
            item.shift.x = screen.x - r.x + 1.0f;
            break;
        case ScreenEdge::Top:
            item.shift.y = -(r.y + r.height) - 1.0f;
            break;
        case ScreenEdge::Bottom:
            item.shift.y = screen.y - r.y + 1.0f;
            break;
    }
}

}  // namespace platform
