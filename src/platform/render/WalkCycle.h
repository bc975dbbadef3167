// Brings a simple character to life: while its walker moves, legs and arms swing in opposite pairs
// and the body bobs once a step, faster and wider with the walking speed; standing, the body
// breathes and the arms hang with a slow sway. The speed is what the walker actually moved over
// the last frame of game time, so a stopped clock freezes the pose and a jump (a warp, a room
// change) is not taken for a stride. Only moves its own children; the walker is its parent or
// another ancestor. Where nothing draws the world (World::drawn) the gait runs on unseen and no
// limb moves.
#pragma once

#include <array>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class GameObject;

class WalkCycle final : public Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("walker", &WalkCycle::walker_);
        f("body", &WalkCycle::body_);
        f("leftArm", &WalkCycle::leftArm_);
        f("rightArm", &WalkCycle::rightArm_);
        f("leftLeg", &WalkCycle::leftLeg_);
        f("rightLeg", &WalkCycle::rightLeg_);
        f("strideLength", &WalkCycle::strideLength_, Range(0.05, 20.0));
        f("fullSpeed", &WalkCycle::fullSpeed_, Range(0.05, 100.0));
        f("legSwing", &WalkCycle::legSwing_, Range(0.0, 90.0));
        f("armSwing", &WalkCycle::armSwing_, Range(0.0, 90.0));
        f("bobHeight", &WalkCycle::bobHeight_, Range(0.0, 1.0));
        f("breathHeight", &WalkCycle::breathHeight_, Range(0.0, 1.0));
        f("breathsPerSecond", &WalkCycle::breathsPerSecond_, Range(0.0, 10.0));
    }

    // Moves of more than this in one frame are jumps, not walking.
    static constexpr float kMaxStep = 1.0f;
    // How fast the gait follows the speed: the share of the gap closed per second.
    static constexpr float kBlendRate = 10.0f;

    void Start() override;
    void LateUpdate() override;

    // How much of a full gait the character shows: 0 standing, 1 at fullSpeed or faster.
    float gait() const { return gait_; }
    // Where it is in its stride: a full turn (2π) every two steps.
    float phase() const { return phase_; }

  private:
    struct Rest {
        Vec3 position{0.0f};
        Quat rotation = IdentityQuat();
    };
    // The walker's position, with y dropped.
    Vec3 WalkerGround() const;
    void Pose();

    GameObject* walker_ = nullptr;  // defaults to the parent
    GameObject* body_ = nullptr;
    GameObject* leftArm_ = nullptr;
    GameObject* rightArm_ = nullptr;
    GameObject* leftLeg_ = nullptr;
    GameObject* rightLeg_ = nullptr;
    float strideLength_ = 1.1f;  // metres walked per swing of a leg forward and back
    float fullSpeed_ = 3.0f;     // metres per second
    float legSwing_ = 32.0f;     // degrees either way at full gait
    float armSwing_ = 38.0f;
    float bobHeight_ = 0.07f;  // metres, at full gait
    float breathHeight_ = 0.02f;
    float breathsPerSecond_ = 0.35f;

    std::array<Rest, 5> rest_{};  // body, left arm, right arm, left leg, right leg
    Vec3 lastGround_{0.0f};
    bool started_ = false;
    float gait_ = 0.0f;
    float phase_ = 0.0f;
    float breath_ = 0.0f;
};

}  // namespace platform
