// The sky behind the scene: a vertical gradient from the horizon colour to the top colour, turned
// about the vertical axis. Plain data held by RenderSettings for the renderer.
#pragma once

#include "platform/base/Math.h"

namespace platform {

struct SkyMaterial {
    Vec4 topColor{0.35f, 0.6f, 0.95f, 1.0f};
    Vec4 horizonColor{0.85f, 0.92f, 1.0f, 1.0f};
    float rotation = 0.0f;  // degrees about the world's up axis

    template <class F>
    static void Fields(F& f) {
        f("topColor", &SkyMaterial::topColor);
        f("horizonColor", &SkyMaterial::horizonColor);
        f("rotation", &SkyMaterial::rotation);
    }
};

}  // namespace platform
