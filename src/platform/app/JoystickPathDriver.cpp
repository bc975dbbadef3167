#include "platform/app/JoystickPathDriver.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/app/World.h"
#include "platform/input/InputScript.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Joystick.h"

namespace platform {
namespace {

// A corner this close is passed and the next one steered for.
constexpr float kCornerReach = 0.2f;
// Further than this from the leg being walked, the walker is off the path and it is planned again
// (at most every kReplanInterval seconds).
constexpr float kDriftDistance = 0.75f;
constexpr float kReplanInterval = 0.25f;
// Getting closer by less than this is no headway.
constexpr float kHeadway = 0.25f;
// Within this of the end the stick is eased back, so a fast walker does not overshoot.
constexpr float kEaseDistance = 1.0f;
constexpr float kLeastDeflection = 0.25f;
// Ever larger boxes searched for the floor round a target standing in or on a machine.
constexpr float kTargetReach[] = {2.0f, 4.0f, 8.0f, 16.0f};

float Across(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

Vec3 Flat(Vec3 v) {
    v.y = 0.0f;
    return v;
}

float DistanceToLeg(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec2 ab(b.x - a.x, b.z - a.z);
    const Vec2 ap(p.x - a.x, p.z - a.z);
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

std::vector<JoystickPathDriver*>& EnabledDrivers() {
    static std::vector<JoystickPathDriver*> drivers;
    return drivers;
}

bool IsEnabled(const JoystickPathDriver* driver) {
    const auto& drivers = EnabledDrivers();
    return std::find(drivers.begin(), drivers.end(), driver) != drivers.end();
}

std::optional<Vec3> NearestWalkable(const NavMesh& mesh, const Vec3& p) {
    for (const float reach : kTargetReach) {
        const Vec3 box(reach, std::max(NavMesh::kSearchExtents.y, reach), reach);
        if (std::optional<Vec3> found = mesh.FindNearest(p, box))
            return found;
    }
    return std::nullopt;
}

std::string ValidateObjectPath(const nlohmann::json& v) {
    if (!v.is_string() || v.get<std::string>().empty())
        return "expected an object path such as \"Room/Machine\"";
    return {};
}

std::string CheckObjectPath(const nlohmann::json& v, const World& world) {
    return world.Find(v.get<std::string>()) ? std::string()
                                            : "no object \"" + v.get<std::string>() + "\"";
}

InputScript::Finished StartWalk(const nlohmann::json& v, World& world) {
    JoystickPathDriver* driver = JoystickPathDriver::ActiveIn(world);
    GameObject* target = world.Find(v.get<std::string>());
    if (!driver || !target || !driver->WalkTo(*target) || !driver->walking())
        return {};
    // Looked up again each time: the driver may be gone before the walk ends.
    return [driver] { return !IsEnabled(driver) || !driver->walking(); };
}

}  // namespace

JoystickPathDriver::~JoystickPathDriver() {
    std::erase(EnabledDrivers(), this);
}

void JoystickPathDriver::Awake() {
    // Planning again while walking then reuses these.
    corners_.reserve(NavMesh::kMaxCorners);
    planned_.reserve(NavMesh::kMaxCorners);
    after_.reserve(NavMesh::kMaxCorners);
}

void JoystickPathDriver::OnEnable() {
    auto& drivers = EnabledDrivers();
    std::erase(drivers, this);
    drivers.push_back(this);
}

void JoystickPathDriver::OnDisable() {
    Stop();
    std::erase(EnabledDrivers(), this);
}

JoystickPathDriver* JoystickPathDriver::ActiveIn(const World& world) {
    const auto& drivers = EnabledDrivers();
    for (auto it = drivers.rbegin(); it != drivers.rend(); ++it) {
        if (&(*it)->world() == &world)
            return *it;
    }
    return nullptr;
}

void JoystickPathDriver::RegisterScriptActions() {
    InputScript::RegisterAction("walk_to", {ValidateObjectPath, StartWalk, CheckObjectPath});
}

bool JoystickPathDriver::WalkTo(Vec3 target) {
    Stop();
    NavMeshSurface* surface = NavMeshSurface::ActiveIn(world());
    if (!surface)
        return false;
    const std::optional<Vec3> walkable = NearestWalkable(surface->navMesh(), target);
    if (!walkable)
        return false;
    target_ = *walkable;
    if (!Plan())
        return false;
    const Vec3 here = transform().position();
    if (Across(here, goal_) <= arrivalTolerance) {
        arrived_ = true;
        return true;
    }
    walking_ = true;
    bestRemaining_ = RemainingFrom(here);
    sinceHeadway_ = 0.0f;
    return true;
}

bool JoystickPathDriver::WalkTo(GameObject& target) {
    return WalkTo(target.transform().position());
}

void JoystickPathDriver::Stop() {
    if (walking_)
        world().joystick().Release();
    walking_ = false;
    arrived_ = false;
    stuck_ = false;
}

void JoystickPathDriver::Finish(bool arrived) {
    world().joystick().Release();
    walking_ = false;
    arrived_ = arrived;
    stuck_ = !arrived;
}

bool JoystickPathDriver::Plan() {
    NavMeshSurface* surface = NavMeshSurface::ActiveIn(world());
    // Into the spare vector: a failed search empties it, and the walk goes on by the old path.
    if (!surface || !surface->navMesh().FindPath(transform().position(), target_, planned_)) {
        return false;
    }
    corners_.swap(planned_);
    after_.resize(corners_.size());
    after_.back() = 0.0f;
    for (std::size_t i = corners_.size() - 1; i > 0; --i)
        after_[i - 1] = after_[i] + Across(corners_[i - 1], corners_[i]);
    next_ = corners_.size() > 1 ? 1 : 0;
    goal_ = corners_.back();
    sincePlan_ = 0.0f;
    return true;
}

float JoystickPathDriver::RemainingFrom(const Vec3& here) const {
    return Across(here, corners_[next_]) + after_[next_];
}

void JoystickPathDriver::Update() {
    if (!walking_)
        return;
    const float dt = time().deltaTime();
    const Vec3 here = transform().position();
    if (Across(here, goal_) <= arrivalTolerance) {
        Finish(true);
        return;
    }
    while (next_ + 1 < corners_.size() && Across(here, corners_[next_]) <= kCornerReach)
        ++next_;

    sincePlan_ += dt;
    const Vec3& legStart = corners_[next_ > 0 ? next_ - 1 : 0];
    if (sincePlan_ >= kReplanInterval &&
        DistanceToLeg(here, legStart, corners_[next_]) > kDriftDistance && Plan()) {
        // A new path has its own length: headway is counted from here.
        bestRemaining_ = RemainingFrom(here);
    }

    const float remaining = RemainingFrom(here);
    if (remaining < bestRemaining_ - kHeadway) {
        bestRemaining_ = remaining;
        sinceHeadway_ = 0.0f;
    } else if ((sinceHeadway_ += dt) >= stuckSeconds) {
        Finish(false);
        return;
    }

    const Vec3 toCorner = Flat(corners_[next_] - here);
    const float length = glm::length(toCorner);
    if (length < 1e-4f) {
        world().joystick().Hold(Vec2(0.0f));
        return;
    }
    const float deflection = std::clamp(remaining / kEaseDistance, kLeastDeflection, 1.0f);
    world().joystick().Hold(StickFor(toCorner / length) * deflection);
}

Vec2 JoystickPathDriver::StickFor(const Vec3& direction) const {
    const Camera* camera = world().mainCamera();
    if (!camera)
        return Vec2(direction.x, direction.z);
    const Transform& view = camera->transform();
    Vec3 ahead = Flat(view.forward());
    if (glm::length(ahead) < 1e-3f)
        ahead = Flat(view.up());  // looking straight down: the top of the screen
    Vec3 right = Flat(view.right());
    if (glm::length(right) < 1e-3f)
        right = Vec3(ahead.z, 0.0f, -ahead.x);
    ahead = glm::normalize(ahead);
    right = glm::normalize(right);
    // The walker goes stick.x * right + stick.y * ahead; solve that for the stick.
    const float det = right.x * ahead.z - right.z * ahead.x;
    if (std::fabs(det) < 1e-6f)
        return Vec2(direction.x, direction.z);
    Vec2 stick((direction.x * ahead.z - direction.z * ahead.x) / det,
               (right.x * direction.z - right.z * direction.x) / det);
    const float length = glm::length(stick);
    return length > 1.0f ? stick / length : stick;
}

GF_REGISTER_COMPONENT(JoystickPathDriver);

}  // namespace platform
