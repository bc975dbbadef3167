// What a surface looks like: a base colour and, for two-tone materials (a device in a colour
// pair), a second colour; or a pattern laid in world space over the base colour (floor tiles,
// planks, a checker, wall panels), which slides across the screen as the camera moves. Plain data
// for the renderer, sitting on an object of its own so that level files share one material among
// many renderers by referring to that object ("/Materials/RedGreen"); MeshRenderer slots point at
// it, the window draws from it.
#pragma once

#include <array>
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

// How a patterned surface is laid out, in world metres of `patternSize` (patterns are for
// flat-faced meshes, floors and walls: a patterned surface is lit face by face):
//   Tiles: square tiles on the ground plane, every other one a shade darker, with grout lines;
//   Planks: boards along x, each row's joints shifted by half a board, rows two to a size;
//   Checker: squares of the two colours on the ground plane;
//   Panels: upright panels along the wall (x + z) one size wide, rails every size up.
enum class MaterialPattern { None, Tiles, Planks, Checker, Panels };

template <class E>
struct EnumNames;
template <>
struct EnumNames<MaterialPattern> {
    static constexpr std::array names = {"None", "Tiles", "Planks", "Checker", "Panels"};
};

class Material final : public Component {
  public:
    Vec4 color{1.0f};
    // Drawn on the second half of a two-tone surface when hasSecondColor is set.
    Vec4 secondColor{1.0f};
    bool hasSecondColor = false;
    // A pattern of `patternColor` (grout, seams, the other squares) over `color`; a patterned
    // material is never two-tone.
    MaterialPattern pattern = MaterialPattern::None;
    Vec4 patternColor{0.0f, 0.0f, 0.0f, 1.0f};
    float patternSize = 1.0f;   // metres
    float patternLine = 0.04f;  // width of grout and seams, as a share of the size

    template <class F>
    static void Fields(F& f) {
        f("color", &Material::color);
        f("secondColor", &Material::secondColor);
        f("hasSecondColor", &Material::hasSecondColor);
        f("pattern", &Material::pattern);
        f("patternColor", &Material::patternColor);
        f("patternSize", &Material::patternSize, Range(0.05, 100.0));
        f("patternLine", &Material::patternLine, Range(0.0, 0.5));
    }

    // The material's name: the name of the object it sits on.
    const std::string& name() const;
};

}  // namespace platform
