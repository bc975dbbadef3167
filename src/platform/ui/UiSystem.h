// The world's user-interface service: keeps the enabled, active buttons (they register themselves)
// and runs the UI pointer pass once per frame, before presses on world colliders are handled. A
// press that goes down on a button and comes up on the same one clicks it (and the world's Audio
// plays the button sound after the click's handlers have run); a press that goes down
// on any button belongs to the UI, and Physics does not turn it into a collider press.
// Also keeps the enabled, active UiShields (the HUD's rectangles world labels keep out of), lays
// out the elements held against the screen's edges (UiEdgeLayout) and adds the "tap" input-script
// action (RegisterScriptActions).
#pragma once

#include <optional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/ui/UiEdgeLayout.h"

namespace platform {

class GameObject;
class UiButton;
class UiShield;
class World;
struct ScreenRect;

class UiSystem {
  public:
    explicit UiSystem(World& world);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The UI pointer pass, called by the World each frame.
    void ProcessPointer();

    // The current pointer press went down on a button (from that frame through the frame it comes
    // up in): world colliders must not take it.
    bool PointerOverUi() const { return pressOnUi_; }
    // The topmost registered button whose rectangle contains `point`, interactable or not.
    UiButton* ButtonAt(Vec2 point) const;
    std::size_t buttonCount() const { return buttons_.size(); }
    // Whether `rect` overlaps the rectangle of a shield (an edge shared does not count).
    bool Shielded(const ScreenRect& rect) const;

    // Says where an element held against `edge` would sit this frame (see UiEdgeLayout).
    void PlaceAtEdge(UiEdgeLayout::Ticket& ticket, const ScreenRect& rect, ScreenEdge edge,
                     float priority);
    // Says where a label that is not at an edge sits this frame: edge elements keep off it, and
    // with `keepClear` the other labels on screen that would cover it move up.
    void PlaceObstacle(UiEdgeLayout::Ticket& ticket, const ScreenRect& rect,
                       bool keepClear = false);
    void WithdrawFromEdge(const UiEdgeLayout::Ticket& ticket) { edges_.Withdraw(ticket); }
    // How far the element must move to stay clear of the others at its edge this frame.
    Vec2 EdgeShift(const UiEdgeLayout::Ticket& ticket);
    // The frame's edge layout.
    const UiEdgeLayout& edgeLayout() const { return edges_; }

    void AddShield(UiShield& shield);
    void RemoveShield(UiShield& shield);
    // Where a finger taps `object`: the centre of its button, else of its collider as the main
    // camera sees it; nothing if it has neither or the collider is behind the camera.
    static std::optional<Vec2> TapPoint(World& world, const GameObject& object);

    // Adds the input-script action `{"tap": "path/to/object"}`: presses the pointer at the centre
    // of the object's button, or at its collider's centre as seen by the main camera, in the next
    // frame and releases it in the frame after; the action is over once the release has been
    // played. A path that finds nothing (or nothing to tap) does nothing. Call once before parsing
    // scripts (the app and the tests do); calling again is harmless.
    static void RegisterScriptActions();

  private:
    friend class UiButton;
    void Register(UiButton& button);
    void Unregister(UiButton& button);

    World& world_;
    std::vector<UiButton*> buttons_;  // by creation order, newest last
    std::vector<UiShield*> shields_;
    UiEdgeLayout edges_;
    UiButton* pressed_ = nullptr;  // the button the current press went down on
    bool pressOnUi_ = false;
};

}  // namespace platform
