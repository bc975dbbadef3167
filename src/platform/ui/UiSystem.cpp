/*
 * Keeps the buttons sorted by serial and turns the pointer's state into clicks. Buttons enter and
 * leave through Register and Unregister; ProcessPointer hit-tests them from newest to oldest,
 * remembers the one pressed and raises its click on release. Of the two press fields, one says
 * that the press belongs to the interface, the other which button may still click. Edge placements
 * go on to the layout with the current frame number. The "tap" script action feeds the world's
 * input, which ProcessPointer reads, so a scripted tap meets the same hit test.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/base/Time.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiShield.h"

namespace platform {
namespace {

bool BySerial(const UiButton* a, const UiButton* b) {
    return a->serial() < b->serial();
}

}  // namespace

std::optional<Vec2> UiSystem::TapPoint(World& world, const GameObject& object) {
    if (object.GetComponent<UiButton>()) {
        // A button without a UiRect falls through to the object's collider.
        if (const UiRect* rect = object.GetComponent<UiRect>())
            return rect->ScreenRect().Center();
    }
    const Collider* collider = object.GetComponent<Collider>();
    const Camera* camera = world.mainCamera();
    if (!collider || !camera)
        return std::nullopt;
    const Vec3 screen = camera->WorldToScreenPoint(collider->WorldBounds().Center());
    if (screen.z <= 0.0f)
        return std::nullopt;  // behind the camera
    return Vec2(screen.x, screen.y);
}

namespace {

InputScript::Finished StartTap(const nlohmann::json& value, World& world) {
    const GameObject* object = world.Find(value.get<std::string>());
    const std::optional<Vec2> point = object ? UiSystem::TapPoint(world, *object) : std::nullopt;
    if (!point)
        return {};
    world.input().PointerDown(*point);
    // Down before the next frame, up before the one after; over once that frame has run.
    const std::uint64_t downBefore = world.time().frameCount();
    // Started in frame 10 and polled once a frame, this releases the pointer in frame 11 and
    // reports the end in frame 12. The point is copied because the lambda outlives this call.
    return [&world, at = *point, downBefore, releasedBefore = std::uint64_t{0},
            released = false]() mutable {
        const std::uint64_t frame = world.time().frameCount();
        if (frame == downBefore)
            return false;
        if (!released) {
            world.input().PointerUp(at);
            released = true;
            releasedBefore = frame;
            return false;
        }
        return frame > releasedBefore;
    };
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {}

void UiSystem::Register(UiButton& button) {
    // The list is sorted by serial, so the search finds either the button itself or the place
    // where it belongs; registering twice changes nothing.
    auto at = std::lower_bound(buttons_.begin(), buttons_.end(), &button, BySerial);
    if (at != buttons_.end() && *at == &button)
        return;
    buttons_.insert(at, &button);
}

void UiSystem::Unregister(UiButton& button) {
    auto at = std::lower_bound(buttons_.begin(), buttons_.end(), &button, BySerial);
    if (at != buttons_.end() && *at == &button)
        buttons_.erase(at);
    // Forgets the button so that a later release does not touch it. pressOnUi_ stays as it is, so
    // the rest of the press still belongs to the interface.
    if (pressed_ == &button)
        pressed_ = nullptr;
}

void UiSystem::PlaceAtEdge(UiEdgeLayout::Ticket& ticket, const ScreenRect& rect, ScreenEdge edge,
                           float priority) {
    edges_.Place(ticket, world_.time().frameCount(), rect, edge, priority);
}

void UiSystem::PlaceObstacle(UiEdgeLayout::Ticket& ticket, const ScreenRect& rect, bool keepClear) {
    edges_.PlaceObstacle(ticket, world_.time().frameCount(), rect, keepClear);
}

Vec2 UiSystem::EdgeShift(const UiEdgeLayout::Ticket& ticket) {
    return edges_.Shift(ticket, world_.screenSize());
}

void UiSystem::AddShield(UiShield& shield) {
    if (std::find(shields_.begin(), shields_.end(), &shield) == shields_.end())
        shields_.push_back(&shield);
}

void UiSystem::RemoveShield(UiShield& shield) {
    shields_.erase(std::remove(shields_.begin(), shields_.end(), &shield), shields_.end());
}

bool UiSystem::Shielded(const ScreenRect& r) const {
    for (const UiShield* shield : shields_) {
        const UiRect* rect = shield->rect();
        if (rect == nullptr)
            continue;
        const ScreenRect s = rect->ScreenRect();
        // The comparisons are strict: a shield from x = 0 with width 100 does not overlap a
        // rectangle that starts at x = 100.
        if (r.x < s.x + s.width && s.x < r.x + r.width && r.y < s.y + s.height &&
            s.y < r.y + r.height) {
            return true;
        }
    }
    return false;
}

UiButton* UiSystem::ButtonAt(Vec2 point) const {
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
        const UiRect* rect = (*it)->rect();
        if (rect && rect->ScreenRect().Contains(point))
            return *it;
    }
    return nullptr;
}

void UiSystem::ProcessPointer() {
    const Input& input = world_.input();
    if (input.GetPointerDown()) {
        UiButton* top = ButtonAt(input.PointerPosition());
        // A button that is not interactable still claims the press, but leaves nothing to click.
        pressOnUi_ = top != nullptr;
        pressed_ = top && top->interactable() ? top : nullptr;
    } else if (!input.GetPointer() && !input.GetPointerUp()) {
        // No press in progress (the last one ended in an earlier frame).
        pressOnUi_ = false;
        pressed_ = nullptr;
    }
    // Checked apart from the press above, so a press and release seen in the same frame still
    // click.
    if (!input.GetPointerUp())
        return;
    UiButton* began = pressed_;
    pressed_ = nullptr;
    // ButtonAt gives the topmost button, so one that a newer button has covered since the press
    // does not click.
    if (began && began->interactable() && ButtonAt(input.PointerPosition()) == began) {
        began->onClick.Raise();
        // After the click's work: a switch that turns the sound on is heard doing so.
        world_.audio().Play(Sound::Button);
    }
}

void UiSystem::RegisterScriptActions() {
    InputScript::RegisterAction(
        "tap", {[](const nlohmann::json& value) {
                    // StartTap reads the value as a string without a check of its own, so the type
                    // is tested here.
                    return value.is_string() ? std::string()
                                             : std::string("expected an object path");
                },
                StartTap,
                [](const nlohmann::json& value, const World& world) {
                    const std::string path = value.get<std::string>();
                    return world.Find(path) ? std::string() : "no object \"" + path + "\"";
                }});
}

}  // namespace platform
