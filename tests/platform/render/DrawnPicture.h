// Reading back where the interface draw list put a turned picture: its corners by the signs of
// their local coordinates, its middle and the middle of its right edge (an arrow's tip).
#pragma once

#include <gtest/gtest.h>

#include "platform/base/Math.h"
#include "platform/ui/UiDrawList.h"

namespace platform::test {

inline Vec2 DrawnCorner(const UiDrawList& ui, float sx, float sy) {
    for (const UiVertex& v : ui.vertices()) {
        if (v.local.x * sx > 0.0f && v.local.y * sy > 0.0f)
            return v.position;
    }
    ADD_FAILURE() << "no corner " << sx << ", " << sy;
    return Vec2(0.0f);
}

inline Vec2 DrawnCenter(const UiDrawList& ui) {
    return (DrawnCorner(ui, -1, -1) + DrawnCorner(ui, 1, 1)) * 0.5f;
}

inline Vec2 DrawnTip(const UiDrawList& ui) {
    return (DrawnCorner(ui, 1, -1) + DrawnCorner(ui, 1, 1)) * 0.5f;
}

}  // namespace platform::test
