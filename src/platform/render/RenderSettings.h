// The world's environment settings for the renderer: distance fog and the sky. Plain data; game
// code changes it through world.renderSettings() and the renderer reads it each frame.
#pragma once

#include <array>

#include "platform/base/Math.h"
#include "platform/render/SkyMaterial.h"

namespace platform {

// How fog thickens with distance: linearly from start to end distance, or by density as
// 1 - e^(-density·d) or 1 - e^(-(density·d)²).
enum class FogMode { Linear, Exponential, ExponentialSquared };

template <class E>
struct EnumNames;
template <>
struct EnumNames<FogMode> {
    static constexpr std::array names = {"Linear", "Exponential", "ExponentialSquared"};
};

struct RenderSettings {
    bool fog = false;
    Vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    SkyMaterial sky;

    template <class F>
    static void Fields(F& f) {
        f("fog", &RenderSettings::fog);
        f("fogColor", &RenderSettings::fogColor);
        f("fogMode", &RenderSettings::fogMode);
        f("fogDensity", &RenderSettings::fogDensity);
        f("fogStartDistance", &RenderSettings::fogStartDistance);
        f("fogEndDistance", &RenderSettings::fogEndDistance);
        f("sky", &RenderSettings::sky);
    }
};

}  // namespace platform
