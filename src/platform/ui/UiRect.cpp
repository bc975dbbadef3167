/*
 * Lays out an interface rectangle by recursion: ScreenRect asks ParentRect, which asks the
 * parent's ScreenRect, until a rectangle without a parent takes the whole screen. Only the
 * pointers to relatives are cached, so each call walks the chain again.
 */
#include "platform/ui/UiRect.h"

#include <algorithm>

#include "platform/app/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiPivot.h"
#include "platform/ui/UiScaler.h"

namespace platform {

void UiRect::FindRelatives() const {
    const std::uint64_t structure = world().structureVersion();
    // The flag is needed because a structure version of 0 would match the initial foundAt_ before
    // any search.
    if (found_ && foundAt_ == structure)
        return;
    const GameObject* parent = gameObject().parent();
    // The search starts at the parent object, or this rectangle would find itself and recurse
    // forever.
    parentRect_ = parent != nullptr ? parent->GetComponentInParent<UiRect>() : nullptr;
    pivot_ = gameObject().GetComponent<UiPivot>();
    scaler_ = gameObject().GetComponentInParent<UiScaler>();
    foundAt_ = structure;
    found_ = true;
}

ScreenRect UiRect::ParentRect() const {
    FindRelatives();
    if (parentRect_ != nullptr)
        return parentRect_->ScreenRect();
    const Vec2 screen = world().screenSize();
    return platform::ScreenRect{0.0f, 0.0f, screen.x, screen.y};
}

ScreenRect UiRect::ScreenRect() const {
    const platform::ScreenRect parent = ParentRect();  // finds the relatives
    const Vec2 origin(parent.x, parent.y);
    const Vec2 size(parent.width, parent.height);
    const float k = scaler_ != nullptr && scaler_->enabled() ? scaler_->Factor() : 1.0f;
    // In a parent 1000 wide at x 0, anchors of 0.5, offsets of -50 and 50 and a factor of 2 give
    // 400 to 600.
    const Vec2 min = origin + anchorMin * size + offsetMin * k;
    const Vec2 max = origin + anchorMax * size + offsetMax * k;
    const platform::ScreenRect laidOut{min.x, min.y, std::max(0.0f, max.x - min.x),
                                       std::max(0.0f, max.y - min.y)};
    return pivot_ != nullptr && pivot_->enabled() ? pivot_->Place(laidOut) : laidOut;
}

float UiRect::scale() const {
    FindRelatives();
    return scaler_ != nullptr && scaler_->enabled() ? scaler_->Factor() : 1.0f;
}

bool UiRect::shown() const {
    return gameObject().activeInHierarchy();
}

GF_REGISTER_COMPONENT(UiRect);

}  // namespace platform
