// What a surface looks like: a base colour and, for two-tone materials (a device in a colour
// pair), a second colour. Plain data for the renderer, sitting on an object of its own so that
// level files share one material among many renderers by referring to that object
// ("/Materials/RedGreen"); MeshRenderer slots point at it, the window draws from it.
#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Material final : public Component {
  public:
    Vec4 color{1.0f};
    // Drawn on the second half of a two-tone surface when hasSecondColor is set.
    Vec4 secondColor{1.0f};
    bool hasSecondColor = false;

    template <class F>
    static void Fields(F& f) {
        f("color", &Material::color);
        f("secondColor", &Material::secondColor);
        f("hasSecondColor", &Material::hasSecondColor);
    }

    // The material's name: the name of the object it sits on.
    const std::string& name() const;
};

}  // namespace platform
