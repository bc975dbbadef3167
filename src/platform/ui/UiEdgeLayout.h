// Keeps the interface elements held against the screen's edges (labels of world objects that are
// partly off screen, screen-edge arrows) from covering each other. Each frame every such element
// says where it would sit and against which edge (Place, from its Update), and asks where to go
// (Shift, from its LateUpdate); the first question of a frame lays out all of that frame's
// elements. Along each edge, elements that would overlap are spread apart as little as they can be
// (a cluster of them is centred on where its members would sit), in the order of where they would
// sit (ties: the order they were placed in), with a small gap, and kept within the edge's length.
// An edge too short for all of its elements sends the ones of lowest priority wholly off screen
// past it. Labels that are not held at an edge (their targets are on screen) may be placed as
// obstacles: they do not move, and an edge element that would cover one moves along its edge to
// the nearest place clear of all the others, or, where there is none near enough, goes off
// screen (it belongs to something at or past the rim of the screen). A label on screen may be
// placed to be kept clear (the count over the player): the other labels on screen that would
// cover it move up out of its way, and edge elements keep off them where they then are. Owned by
// UiSystem; its buffers
// keep their capacity, so a steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/ui/UiRect.h"

namespace platform {

enum class ScreenEdge : std::uint8_t { Left, Right, Top, Bottom };

class UiEdgeLayout {
  public:
    // The gap between spread elements, as a share of the screen's shorter side.
    static constexpr float kGapShare = 0.006f;
    // How far an element may move to clear a label that is not at an edge, in its own lengths
    // along the edge; farther, it goes off screen.
    static constexpr float kMaxSlide = 1.5f;

    // An element's place in one frame's layout; one of another frame counts for nothing.
    struct Ticket {
        std::uint64_t frame = 0;
        std::uint32_t index = 0;
    };

    // Says that in frame `frame` the element of `ticket` would sit at `rect` (screen pixels),
    // held against `edge`; a higher `priority` keeps it on screen longer. Placing it again in the
    // same frame moves it.
    void Place(Ticket& ticket, std::uint64_t frame, const ScreenRect& rect, ScreenEdge edge,
               float priority);
    // Says that the element of `ticket` sits at `rect` this frame, wherever it is, and stays;
    // with `keepClear`, the other elements placed this way that would cover it move up.
    void PlaceObstacle(Ticket& ticket, std::uint64_t frame, const ScreenRect& rect,
                       bool keepClear = false);
    // Takes the element out of its frame's layout (it is no longer at an edge).
    void Withdraw(const Ticket& ticket);
    // How far (screen pixels) the element must move from where it said it would sit; nothing for
    // a ticket of another frame than the latest.
    Vec2 Shift(const Ticket& ticket, Vec2 screen);

    // The elements placed in the latest frame (withdrawn ones included).
    std::size_t size() const { return items_.size(); }

  private:
    struct Item {
        ScreenRect rect;
        ScreenEdge edge = ScreenEdge::Left;
        float priority = 0.0f;
        bool present = true;
        bool obstacle = false;
        bool keepClear = false;  // an obstacle the other obstacles make way for
        bool hidden = false;
        float start = 0.0f;  // along the edge, where it would sit
        float length = 0.0f;
        Vec2 shift{0.0f};
    };
    // A run of neighbours laid end to end, by their place in the sorted order.
    struct Cluster {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        float length = 0.0f;
        float desiredSum = 0.0f;  // the sum of where each member would put the cluster's start
        float start = 0.0f;
    };

    bool Current(const Ticket& ticket) const;
    // Where the item is after the moves made so far.
    static ScreenRect Shifted(const Item& item);
    void Put(Ticket& ticket, std::uint64_t frame, const Item& item);
    // Whether element `index` put at `at` along its edge would leave the edge's span or cover an
    // obstacle (or, with `byEdgeElements`, another element at its edge where it is now).
    bool Blocked(std::uint32_t index, float at, ScreenEdge edge, float span,
                 bool byEdgeElements) const;
    // Sends an element wholly off screen past its edge.
    static void Hide(Item& item, Vec2 screen);
    void Resolve(Vec2 screen);
    // Moves the obstacles that would cover one to be kept clear up out of its way.
    void MakeWayOnScreen(float gap);
    void ResolveEdge(ScreenEdge edge, Vec2 screen, float gap);

    std::vector<Item> items_;
    std::vector<std::uint32_t> sorted_;  // scratch: one edge's elements in order
    std::vector<Cluster> clusters_;      // scratch
    std::uint64_t frame_ = 0;
    bool resolved_ = false;
};

}  // namespace platform
