// Keeps a screen-space user-interface element (a label, an arrow) over a world object: each physics
// step or each frame it moves its UiRect towards where the main camera shows the target, by one of
// the follow modes. The tutorial arrows set the target. With LATEUPDATE it stays where it is.
// With `_keepOnScreen` (the default) a label that would be partly on screen is moved to lie wholly
// inside it, so no label is cut by the screen's edge; one wholly off screen stays off. Labels held
// against an edge that way are spread along it by the world's UiEdgeLayout so that they do not
// cover each other, and make way for the labels of objects on screen (the shift is made in
// LateUpdate and taken back before the next follow step). One with `_keepClear` (the count over
// the player) is never covered by the labels of other objects on screen: they move up out of its
// way, the same way, for as long as they would cover it. One with `_hideAtEdge` (a pad's price,
// whose caption names the pad) goes wholly off screen where it would be held at an edge, leaving
// the edge to the captions. Where nothing draws the world
// (World::drawn) it stays where it is.
#pragma once

#include "platform/base/FollowMode.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiEdgeLayout.h"

namespace platform {
class UiRect;

class UiSpaceFollower : public platform::Component {
  public:
    // It only moves what the eye sees: where nothing draws the world it is left out of the frame.
    static constexpr bool OnlyWhenDrawn = true;

    template <class F>
    static void Fields(F& f) {
        f("_target", &UiSpaceFollower::_target);
        f("_updateMode", &UiSpaceFollower::_updateMode);
        f("_followMode", &UiSpaceFollower::_followMode);
        f("_isMove", &UiSpaceFollower::_isMove);
        f("_smoothnes", &UiSpaceFollower::_smoothnes);
        f("_maxDeltaPos", &UiSpaceFollower::_maxDeltaPos);
        f("_keepOnScreen", &UiSpaceFollower::_keepOnScreen);
        f("_keepClear", &UiSpaceFollower::_keepClear);
        f("_hideAtEdge", &UiSpaceFollower::_hideAtEdge);
    }

    // The followed object, or nullptr (then the element stays put).
    platform::GameObject* Target() const { return _target; }
    void SetTarget(platform::GameObject* target) { _target = target; }

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

  private:
    friend struct UiSpaceFollowerTestAccess;

    // One step towards the target's screen point; `dt` matters to MOVETOWARDS only.
    void Follow(float dt);

    platform::GameObject* _target = nullptr;
    UpdateMode _updateMode = UpdateMode::FIXEDUPDATE;
    FollowMode _followMode = FollowMode::LERP;
    bool _isMove = false;
    float _smoothnes = 0.0f;    // 0 … 1: the share of the gap left after each update
    float _maxDeltaPos = 0.0f;  // pixels per second (MOVETOWARDS)
    bool _keepOnScreen = true;
    bool _keepClear = false;
    bool _hideAtEdge = false;

    platform::UiRect* _transform = nullptr;
    UiEdgeLayout::Ticket _edgeTicket;
    Vec2 _edgeShift{0.0f};  // reference pixels added to the offsets in the last LateUpdate
};

}  // namespace platform
