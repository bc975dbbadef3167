// A screen-space rectangle of the user interface, laid out against its parent rectangle (the
// nearest ancestor with a UiRect) or, at the top, against the whole screen (the world's
// screenSize()). Screen coordinates are pixels from the top-left corner, y down; anchors are
// fractions of the parent, (0, 0) its top-left corner and (1, 1) its bottom-right one. Offsets are
// in the pixels of the nearest UiScaler's reference screen (on this object or an ancestor), and
// screen pixels where there is none. The other
// Ui* components of the object (text, image, slider, button) draw and hit-test inside it. An
// object with a UiPivot keeps the size laid out here but is centred on its transform instead.
// The parent rectangle, the scaler and the pivot are looked up once and kept until the scene's
// structure changes (a parent or a component comes or goes); the layout itself is worked out on
// every call, so anchors, offsets, the screen and a parent's layout may change at any time.
#pragma once

#include <cstdint>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class UiPivot;
class UiScaler;

// A laid-out rectangle in screen pixels.
struct ScreenRect {
    float x = 0.0f;  // left edge
    float y = 0.0f;  // top edge
    float width = 0.0f;
    float height = 0.0f;

    // Edges count as inside.
    bool Contains(Vec2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    Vec2 Center() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }
};

class UiRect final : public Component {
  public:
    // The corners' anchor points in the parent: min is the top-left one, max the bottom-right one.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // Offsets of the top-left and bottom-right corners from their anchor points, in reference
    // pixels (see scale()).
    Vec2 offsetMin{-50.0f, -50.0f};
    Vec2 offsetMax{50.0f, 50.0f};

    template <class F>
    static void Fields(F& f) {
        f("anchorMin", &UiRect::anchorMin);
        f("anchorMax", &UiRect::anchorMax);
        f("offsetMin", &UiRect::offsetMin);
        f("offsetMax", &UiRect::offsetMax);
    }

    // Where the rectangle is on the screen now; an inverted one has zero width or height.
    platform::ScreenRect ScreenRect() const;
    // The parent rectangle's layout, or the screen's.
    platform::ScreenRect ParentRect() const;
    // Screen pixels per offset pixel: the nearest UiScaler's factor, or 1. Text sizes and other
    // lengths of the interface scale by it too.
    float scale() const;
    // UI elements are shown while their object is active in the hierarchy.
    bool shown() const;

  private:
    // Finds the parent rectangle and the pivot again if the scene's structure changed since.
    void FindRelatives() const;

    mutable const UiRect* parentRect_ = nullptr;
    mutable const UiPivot* pivot_ = nullptr;
    mutable const UiScaler* scaler_ = nullptr;
    mutable std::uint64_t foundAt_ = 0;  // the scene's structure version then
    mutable bool found_ = false;
};

}  // namespace platform
