#include "platform/render/WalkCycle.h"

#include <algorithm>
#include <cmath>

#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

constexpr float kTurn = 6.2831853f;

}  // namespace

void WalkCycle::Start() {
    if (walker_ == nullptr)
        walker_ = gameObject().parent();
    GameObject* parts[] = {body_, leftArm_, rightArm_, leftLeg_, rightLeg_};
    for (std::size_t i = 0; i < rest_.size(); ++i) {
        if (parts[i] != nullptr)
            rest_[i] =
                Rest{parts[i]->transform().localPosition(), parts[i]->transform().localRotation()};
    }
    lastGround_ = WalkerGround();
    started_ = true;
}

Vec3 WalkCycle::WalkerGround() const {
    const GameObject& walker = walker_ != nullptr ? *walker_ : gameObject();
    const Vec3 p = walker.transform().position();
    return Vec3(p.x, 0.0f, p.z);
}

void WalkCycle::LateUpdate() {
    if (!started_)
        return;
    const Vec3 ground = WalkerGround();
    float moved = glm::length(ground - lastGround_);
    lastGround_ = ground;
    const float dt = time().deltaTime();
    if (dt <= 0.0f)
        return;  // a stopped clock holds the pose
    if (moved > kMaxStep)
        moved = 0.0f;
    const float speed = moved / dt;
    const float target = std::clamp(speed / fullSpeed_, 0.0f, 1.0f);
    gait_ += (target - gait_) * std::min(1.0f, kBlendRate * dt);
    // A full turn of the phase is a step with each leg: two strides.
    phase_ = std::fmod(phase_ + moved / (2.0f * strideLength_) * kTurn, kTurn);
    breath_ = std::fmod(breath_ + breathsPerSecond_ * dt * kTurn, kTurn);
    // Only the limbs' meshes move: where nothing draws the world, the gait is kept and no limb
    // is posed.
    if (world().drawn())
        Pose();
}

void WalkCycle::Pose() {
    const float swing = std::sin(phase_) * gait_;
    const float idle = 1.0f - gait_;
    const Vec3 side(1.0f, 0.0f, 0.0f);
    auto turn = [&](GameObject* part, std::size_t rest, float degrees) {
        if (part == nullptr)
            return;
        part->transform().SetLocalRotation(rest_[rest].rotation *
                                           glm::angleAxis(glm::radians(degrees), side));
    };
    // Arms swing against the legs on their side; standing, they sway a little with the breath.
    const float sway = std::sin(breath_) * 3.0f * idle;
    turn(leftLeg_, 3, legSwing_ * swing);
    turn(rightLeg_, 4, -legSwing_ * swing);
    turn(leftArm_, 1, -armSwing_ * swing + sway);
    turn(rightArm_, 2, armSwing_ * swing + sway);
    if (body_ != nullptr) {
        // Highest as a leg passes under the body, twice a turn.
        const float bob = std::abs(std::cos(phase_)) * bobHeight_ * gait_;
        const float rise = (0.5f + 0.5f * std::sin(breath_)) * breathHeight_ * idle;
        body_->transform().SetLocalPosition(rest_[0].position + Vec3(0.0f, bob + rise, 0.0f));
    }
}

GF_REGISTER_COMPONENT(WalkCycle);

}  // namespace platform
