// The interface layer of a frame as triangles on the CPU, in screen pixels (top-left origin, y
// down): UiImage pictures, UiSlider bars, UiText lines and the floating joystick, in scene order
// (an object's image, slider, then text, then its children), so later objects cover earlier ones.
// Built by the window each frame after the 3D pass and drawn by UiRenderer; its buffer keeps its
// capacity, so a steady frame allocates nothing.
//
// Looks: a picture "circle" is the largest circle in the rectangle, "rounded" a rectangle with
// rounded corners, "arrow" an arrow head with a short tail whose tip touches the rectangle's right
// edge, anything else a plain rectangle. On an object with a UiPivot the picture turns with the
// pivot (its text, slider and children stay upright). An object whose rectangle lies wholly off
// screen draws nothing of its own (its children may). A button that is not interactable is dimmed;
// one being pressed is darkened. A label that follows a world object (UiSpaceFollower) is left
// out, with its children, where it reaches into a UiShield's rectangle (the HUD). A slider is a
// dark track with its fill (the object's image colour, or green) from the left. Text is centred in
// its rectangle and shrinks to fit its width.
//
// A large rounded rectangle or circle (a popup's panel and rows) is cut into the pixels near its
// edge, shaded from its distance, and an inside that is wholly covered, drawn as a plain quad of
// its colour: the same pixels, and an opaque inside lets UiRenderer skip what it hides (the cut
// never lets two pieces cover one pixel). A small one stays one quad: there its extra triangles
// cost more than they save.
#pragma once

#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/ui/UiRect.h"

namespace platform {

class FontAtlas;
class GameObject;
class UiButton;
class UiSystem;
class World;

// How the fragment shader fills a quad.
enum class UiShape { Plain = 0, Rounded = 1, Circle = 2, Text = 3, Ring = 4, Arrow = 5 };

struct UiVertex {
    Vec2 position{0.0f};
    Vec2 local{0.0f};  // shapes: pixels from the quad's centre; text: atlas coordinates
    Vec4 color{1.0f};
    Vec4 shape{0.0f};    // UiShape, half width, half height, corner radius (ring: thickness);
                         // text: UiShape, the outline's reach in atlas units across and down
    Vec4 outline{0.0f};  // text: the outline's colour
};

class UiDrawList {
  public:
    static constexpr float kDimmed = 0.5f;    // colour factor of a button that is not interactable
    static constexpr float kPressed = 0.78f;  // and of one being pressed
    static constexpr Vec4 kSliderTrack{0.0f, 0.0f, 0.0f, 0.35f};
    static constexpr Vec4 kSliderFill{0.35f, 0.85f, 0.4f, 1.0f};

    // Lays out the world's interface; without a font (null or not loaded) text is left out.
    void Build(World& world, FontAtlas* font);
    void Clear() { vertices_.clear(); }

    void AddShape(const ScreenRect& rect, Vec4 color, UiShape shape, float radius = 0.0f);
    // Rounded rectangles and circles of at least `minArea` square pixels are cut into an edge and
    // a plain inside; cut off, each is one shaded quad. The benchmarks and tests compare the two.
    static constexpr float kCutArea = 48000.0f;
    void SetCutShapes(bool cut, float minArea = kCutArea) {
        cutShapes_ = cut;
        cutArea_ = minArea;
    }
    // The shape turned about the rectangle's centre so that its +x runs along `direction` (a unit
    // vector in screen pixels, y down).
    void AddTurnedShape(const ScreenRect& rect, Vec2 direction, Vec4 color, UiShape shape,
                        float radius = 0.0f);
    // Text with an outline `outline` pixels wide (0: none) of `outlineColor`.
    void AddText(const ScreenRect& rect, std::string_view text, float pixelSize, Vec4 color,
                 FontAtlas& font, float outline = 0.0f, Vec4 outlineColor = Vec4(0.0f));
    // Bakes up front every face the world's texts would ask for on this screen, shown or not,
    // so that none is baked (and uploaded) in the middle of play. `scratch` keeps the walk's
    // buffer between calls.
    static void BakeFaces(World& world, FontAtlas& font, std::vector<const GameObject*>& scratch);

    const std::vector<UiVertex>& vertices() const { return vertices_; }

  private:
    void Walk(GameObject& object);
    void AddJoystick(World& world);
    void AddQuad(float x0, float y0, float x1, float y1, Vec2 l0, Vec2 l1, Vec4 color, Vec4 shape,
                 Vec4 outline = Vec4(0.0f));
    // A quad by its corners, clockwise from the one that takes `l0` (the opposite one takes `l1`).
    void AddQuad(const Vec2 (&corners)[4], Vec2 l0, Vec2 l1, Vec4 color, Vec4 shape,
                 Vec4 outline = Vec4(0.0f));

    // A piece [x0, x1] × [y0, y1] of a shape centred on `center`, shaded as the whole would be.
    void AddPiece(float x0, float y0, float x1, float y1, Vec2 center, Vec4 color, Vec4 shape);
    void AddCutRounded(const ScreenRect& rect, Vec4 color, float radius);
    void AddCutCircle(const ScreenRect& rect, Vec4 color);

    bool cutShapes_ = true;
    float cutArea_ = kCutArea;
    FontAtlas* font_ = nullptr;
    Vec2 screen_{0.0f};
    const UiButton* pressed_ = nullptr;
    const UiSystem* ui_ = nullptr;
    std::vector<UiVertex> vertices_;
};

}  // namespace platform
