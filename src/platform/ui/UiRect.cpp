#include "platform/ui/UiRect.h"

#include <algorithm>

#include "platform/app/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiPivot.h"

namespace platform {

void UiRect::FindRelatives() const {
    const std::uint64_t structure = world().structureVersion();
    if (found_ && foundAt_ == structure)
        return;
    const GameObject* parent = gameObject().parent();
    parentRect_ = parent != nullptr ? parent->GetComponentInParent<UiRect>() : nullptr;
    pivot_ = gameObject().GetComponent<UiPivot>();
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
    const Vec2 min = origin + anchorMin * size + offsetMin;
    const Vec2 max = origin + anchorMax * size + offsetMax;
    const platform::ScreenRect laidOut{min.x, min.y, std::max(0.0f, max.x - min.x),
                                       std::max(0.0f, max.y - min.y)};
    return pivot_ != nullptr && pivot_->enabled() ? pivot_->Place(laidOut) : laidOut;
}

bool UiRect::shown() const {
    return gameObject().activeInHierarchy();
}

GF_REGISTER_COMPONENT(UiRect);

}  // namespace platform
