/*
 * Works out a rectangle on screen from anchors and offsets within its parent's rectangle.
 * ParentRect and ScreenRect call each other up the hierarchy, and the world's screen size ends the
 * chain; the result is computed afresh on each call.
 */
#include "platform/UiRect.h"

#include <algorithm>

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/UiPivot.h"
#include "platform/World.h"

namespace platform {

ScreenRect UiRect::ParentRect() const {
    if (const GameObject* parent = gameObject().parent()) {
        // Starts at the parent: finding this rect itself would recurse without end.
        if (const UiRect* rect = parent->GetComponentInParent<UiRect>())
            return rect->ScreenRect();
    }
    const Vec2 screen = world().screenSize();
    return platform::ScreenRect{0.0f, 0.0f, screen.x, screen.y};
}

ScreenRect UiRect::ScreenRect() const {
    const platform::ScreenRect parent = ParentRect();
    const Vec2 origin(parent.x, parent.y);
    const Vec2 size(parent.width, parent.height);
    // Parent x 100 and width 200, anchor 0.5, offset 10: 100 + 100 + 10 = 210.
    const Vec2 min = origin + anchorMin * size + offsetMin;
    const Vec2 max = origin + anchorMax * size + offsetMax;
    const platform::ScreenRect laidOut{min.x, min.y, std::max(0.0f, max.x - min.x),
                                       std::max(0.0f, max.y - min.y)};
    const UiPivot* pivot = gameObject().GetComponent<UiPivot>();
    return pivot != nullptr && pivot->enabled() ? pivot->Place(laidOut) : laidOut;
}

bool UiRect::shown() const {
    return gameObject().activeInHierarchy();
}

GF_REGISTER_COMPONENT(UiRect);

}  // namespace platform
