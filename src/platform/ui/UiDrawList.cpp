/*
 * Turns the active UI objects of a world into one flat list of triangles, rebuilt from nothing by
 * each Build. Walk goes through the tree depth first, so an object's quads come before those of
 * its children, and the joystick's are appended last. Shapes, pieces and glyphs all end in
 * AddQuad, whose vertices carry the kind and size of the shape for the shader. Build has to set
 * the font, screen, UI system and pressed button before Walk, which reads them. BakeFaces is a
 * pass of its own that asks the font for the sizes Walk will use.
 */
#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/app/World.h"
#include "platform/input/Input.h"
#include "platform/render/FontAtlas.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPivot.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSpaceFollower.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace platform {
namespace {

constexpr float kFitMargin = 0.96f;  // text keeps this share of its rectangle's width
// A pixel whose centre lies at least a pixel inside a shape is shaded to full cover (the
// shader's edge ramp is half a pixel wide), so a shape's plain inside is cut a pixel in.
constexpr float kInside = 1.0f;

// A name that is not listed is no error: the picture is drawn as a plain rectangle.
UiShape ShapeOf(const std::string& picture) {
    if (picture == "circle")
        return UiShape::Circle;
    if (picture == "rounded")
        return UiShape::Rounded;
    if (picture == "arrow")
        return UiShape::Arrow;
    return UiShape::Plain;
}

Vec4 Shade(Vec4 color, float factor) {
    return Vec4(Vec3(color) * factor, color.w);
}

// Whether the rectangle, turned so that its +x runs along `direction`, overlaps the screen.
bool OnScreen(const ScreenRect& r, Vec2 direction, Vec2 screen) {
    const Vec2 c = r.Center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // Half the size of the upright box around the turned rectangle, for a direction of length 1. A
    // 100 by 20 rectangle turned to (0, 1) reaches 10 pixels sideways and 50 up and down. The box
    // may touch the screen where the rectangle does not, which costs a needless quad but drops
    // nothing visible.
    const Vec2 extent(std::abs(direction.x) * hw + std::abs(direction.y) * hh,
                      std::abs(direction.y) * hw + std::abs(direction.x) * hh);
    return c.x + extent.x >= 0.0f && c.x - extent.x <= screen.x && c.y + extent.y >= 0.0f &&
           c.y - extent.y <= screen.y;
}

}  // namespace

void UiDrawList::Build(World& world, FontAtlas* font) {
    vertices_.clear();
    // A font that is not loaded counts as none: Walk then leaves out text but still draws shapes.
    font_ = font != nullptr && font->loaded() ? font : nullptr;
    screen_ = world.screenSize();
    ui_ = &world.ui();
    const Input& input = world.input();
    // Looked up where the pointer is now, so the pressed shade goes away when the pointer is
    // dragged off the button.
    pressed_ = input.GetPointer() && world.ui().PointerOverUi()
                   ? world.ui().ButtonAt(input.PointerPosition())
                   : nullptr;
    for (std::size_t i = 0; i < world.rootCount(); ++i)
        Walk(world.root(i));
    AddJoystick(world);
}

void UiDrawList::Walk(GameObject& object) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!object.activeInHierarchy())
        return;
    const UiRect* rect = nullptr;
    const UiImage* image = nullptr;
    const UiText* text = nullptr;
    const UiSlider* slider = nullptr;
    const UiButton* button = nullptr;
    const UiPivot* pivot = nullptr;
    bool followsWorld = false;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const Component& c = object.component(i);
        // A disabled component counts as absent. Without its UiRect an object draws nothing, yet
        // its children are still walked.
        if (!c.enabled())
            continue;
        // One pass over the components stands in for a lookup per type. The exact type match makes
        // the static_casts below valid; a class derived from one of these would not be picked up,
        // and of two components of one type the later wins.
        const std::type_info& type = typeid(c);
        if (type == typeid(UiRect))
            rect = static_cast<const UiRect*>(&c);
        else if (type == typeid(UiImage))
            image = static_cast<const UiImage*>(&c);
        else if (type == typeid(UiText))
            text = static_cast<const UiText*>(&c);
        else if (type == typeid(UiSlider))
            slider = static_cast<const UiSlider*>(&c);
        else if (type == typeid(UiButton))
            button = static_cast<const UiButton*>(&c);
        else if (type == typeid(UiPivot))
            pivot = static_cast<const UiPivot*>(&c);
        else if (type == typeid(UiSpaceFollower))
            followsWorld = true;
    }
    const bool drawn = rect != nullptr && (image || text || slider);
    // The rectangle is worked out only if something uses it: drawing, or the shield test of a
    // world label. A shielded label takes its children with it, because the return below comes
    // before the loop over them.
    const ScreenRect r = drawn || (followsWorld && rect) ? rect->ScreenRect() : ScreenRect{};
    // A world label never covers the HUD: where it would, it is not drawn at all.
    if (followsWorld && rect != nullptr && ui_->Shielded(r))
        return;
    const Vec2 direction = pivot != nullptr ? pivot->Direction() : Vec2(1.0f, 0.0f);
    // Being off the screen skips only this object's own quads; a child may still lie on the
    // screen.
    if (drawn && OnScreen(r, direction, screen_)) {
        // A slider takes the place of the image, which then only lends its colour to the fill.
        if (slider != nullptr) {
            const float radius = std::min(r.height * 0.5f, r.width * 0.5f);
            AddShape(r, kSliderTrack, UiShape::Rounded, radius);
            ScreenRect fill = r;
            fill.width = r.width * std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
            // Slivers of half a pixel or less are left out. The radius shrinks with the fill: on a
            // track 200 by 40 the radius is 20, but at a value of 0.1 the fill is 20 wide and gets
            // 10.
            if (fill.width > 0.5f) {
                AddShape(fill, image ? image->color() : kSliderFill, UiShape::Rounded,
                         std::min(radius, fill.width * 0.5f));
            }
        } else if (image != nullptr) {
            Vec4 color = image->color();
            // Tested before the press, so a button that is not interactable does not show the
            // pressed shade.
            if (button != nullptr && !button->interactable()) {
                color = Shade(color, kDimmed);
                color.w *= 0.85f;
            } else if (button != nullptr && button == pressed_) {
                color = Shade(color, kPressed);
            }
            const UiShape shape = ShapeOf(image->picture());
            // At a scale of 1, a button 40 pixels high gets a radius of 18, while one 100 high and
            // at least as wide stops at 28 instead of 45.
            const float radius =
                std::min(std::min(r.width, r.height) * 0.45f, 28.0f * rect->scale());
            if (pivot != nullptr)
                AddTurnedShape(r, direction, color, shape,
                               shape == UiShape::Rounded ? radius : 0.0f);
            else
                AddShape(r, color, shape, shape == UiShape::Rounded ? radius : 0.0f);
        }
        if (text != nullptr && font_ != nullptr && !text->text().empty()) {
            // Whole pixel sizes, so that a screen size bakes one face per size in the layout.
            const float size = std::max(1.0f, std::round(text->fontSize() * rect->scale()));
            // Added after the shape so that the letters come later in the list than their
            // background. Text is laid out in the upright rectangle even if a pivot turns the
            // image.
            AddText(r, text->text(), size, text->color(), *font_, text->outline() * rect->scale(),
                    text->outlineColor());
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        Walk(object.child(i));
}

// Walks the tree with the caller's vector as a stack instead of recursing, so its storage can
// serve again on the next call. Whether an object is active is not asked, so the faces of hidden
// texts are requested too, before those texts are first shown.
void UiDrawList::BakeFaces(World& world, FontAtlas& font, std::vector<const GameObject*>& open) {
    if (!font.loaded())
        return;
    open.clear();
    for (std::size_t i = 0; i < world.rootCount(); ++i)
        open.push_back(&world.root(i));
    while (!open.empty()) {
        const GameObject& object = *open.back();
        open.pop_back();
        for (std::size_t i = 0; i < object.childCount(); ++i)
            open.push_back(&object.child(i));
        const UiText* text = object.GetComponent<UiText>();
        const UiRect* rect = text != nullptr ? object.GetComponent<UiRect>() : nullptr;
        // This must stay the same formula as in Walk, or the faces requested here would not be
        // those that drawing asks for.
        if (rect != nullptr)
            font.FaceFor(std::max(1.0f, std::round(text->fontSize() * rect->scale())));
    }
}

void UiDrawList::AddJoystick(World& world) {
    const Joystick& stick = world.joystick();
    if (!stick.visible())
        return;
    // The sizes all follow the radius: at 100 pixels the ring's last argument is 5 and the knob's
    // own radius is 42. The floor of 2 takes over below a radius of 40.
    const float r = stick.radius();
    const Vec2 c = stick.center();
    AddShape(ScreenRect{c.x - r, c.y - r, 2 * r, 2 * r}, Vec4(0.0f, 0.0f, 0.0f, 0.22f),
             UiShape::Circle);
    AddShape(ScreenRect{c.x - r, c.y - r, 2 * r, 2 * r}, Vec4(1.0f, 1.0f, 1.0f, 0.6f),
             UiShape::Ring, std::max(2.0f, r * 0.05f));
    const float k = r * 0.42f;
    const Vec2 knob = stick.knob();
    AddShape(ScreenRect{knob.x - k, knob.y - k, 2 * k, 2 * k}, Vec4(1.0f, 1.0f, 1.0f, 0.85f),
             UiShape::Circle);
}

void UiDrawList::AddQuad(float x0, float y0, float x1, float y1, Vec2 l0, Vec2 l1, Vec4 color,
                         Vec4 shape, Vec4 outline) {
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    AddQuad(corners, l0, l1, color, shape, outline);
}

// The corners go round the quad starting at the one that gets l0, and l1 belongs to the one
// opposite. The local coordinates are interpolated between them, whichever way the quad is turned.
void UiDrawList::AddQuad(const Vec2 (&corners)[4], Vec2 l0, Vec2 l1, Vec4 color, Vec4 shape,
                         Vec4 outline) {
    const UiVertex a{corners[0], {l0.x, l0.y}, color, shape, outline};
    const UiVertex b{corners[1], {l1.x, l0.y}, color, shape, outline};
    const UiVertex c{corners[2], {l1.x, l1.y}, color, shape, outline};
    const UiVertex d{corners[3], {l0.x, l1.y}, color, shape, outline};
    // Two triangles share the diagonal from a to c, without an index list. Corners out of order
    // would fold the quad over itself.
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void UiDrawList::AddShape(const ScreenRect& r, Vec4 color, UiShape shape, float radius) {
    // Empty or fully transparent shapes add no vertices.
    if (r.width <= 0.0f || r.height <= 0.0f || color.w <= 0.0f)
        return;
    // Cutting trades more vertices for an inside drawn as Plain, so only shapes of at least
    // cutArea_ square pixels are cut. Other kinds, such as rings and arrows, stay one quad.
    const bool cut = cutShapes_ && r.width * r.height >= cutArea_;
    if (cut && shape == UiShape::Rounded) {
        AddCutRounded(r, color, radius);
        return;
    }
    if (cut && shape == UiShape::Circle) {
        AddCutCircle(r, color);
        return;
    }
    // Local coordinates have their zero at the shape's centre and run to plus and minus half its
    // size, the same half size that the shape vector carries.
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    AddQuad(r.x, r.y, r.x + r.width, r.y + r.height, Vec2(-hw, -hh), Vec2(hw, hh), color,
            Vec4(static_cast<float>(shape), hw, hh, radius));
}

// The local coordinates are taken from the centre of the whole shape, not of the piece, so a piece
// is shaded just as that part of the full quad would be.
void UiDrawList::AddPiece(float x0, float y0, float x1, float y1, Vec2 center, Vec4 color,
                          Vec4 shape) {
    // Lets callers pass pieces that came out empty, such as the side columns when the corner size
    // equals the inside cut.
    if (x1 <= x0 || y1 <= y0)
        return;
    AddQuad(x0, y0, x1, y1, Vec2(x0, y0) - center, Vec2(x1, y1) - center, color, shape);
}

void UiDrawList::AddCutRounded(const ScreenRect& r, Vec4 color, float radius) {
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const Vec4 shape(static_cast<float>(UiShape::Rounded), hw, hh, radius);
    const Vec2 c = r.Center();
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // The corners are squares of the radius the shader uses (never less than the inside cut).
    const float a = std::max(std::min(radius, std::min(hw, hh)), kInside);
    const float m = kInside;
    // Without a pixel of straight side beyond the corners there is nothing worth cutting. A pill
    // shape, like the slider's track, ends here, as its radius is half its shorter side.
    if (hw - a < m || hh - a < m) {
        AddPiece(x0, y0, x1, y1, c, color, shape);
        return;
    }
    // The edge: four corner squares, then a pixel-wide band along each straight side.
    AddPiece(x0, y0, x0 + a, y0 + a, c, color, shape);
    AddPiece(x1 - a, y0, x1, y0 + a, c, color, shape);
    AddPiece(x0, y1 - a, x0 + a, y1, c, color, shape);
    AddPiece(x1 - a, y1 - a, x1, y1, c, color, shape);
    AddPiece(x0 + a, y0, x1 - a, y0 + m, c, color, shape);
    AddPiece(x0 + a, y1 - m, x1 - a, y1, c, color, shape);
    AddPiece(x0, y0 + a, x0 + m, y1 - a, c, color, shape);
    AddPiece(x1 - m, y0 + a, x1, y1 - a, c, color, shape);
    // The inside: a column between the corners and the two pieces beside it.
    const Vec4 plain(static_cast<float>(UiShape::Plain), hw, hh, 0.0f);
    AddPiece(x0 + a, y0 + m, x1 - a, y1 - m, c, color, plain);
    AddPiece(x0 + m, y0 + a, x0 + a, y1 - a, c, color, plain);
    AddPiece(x1 - a, y0 + a, x1 - m, y1 - a, c, color, plain);
}

void UiDrawList::AddCutCircle(const ScreenRect& r, Vec4 color) {
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const Vec4 shape(static_cast<float>(UiShape::Circle), hw, hh, 0.0f);
    const Vec2 c = r.Center();
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // The square inside the circle, a pixel in from its edge.
    const float s = (std::min(hw, hh) - kInside) * 0.70710678f;
    if (s < 2.0f) {
        AddPiece(x0, y0, x1, y1, c, color, shape);
        return;
    }
    const float sx0 = c.x - s, sx1 = c.x + s, sy0 = c.y - s, sy1 = c.y + s;
    // The strips above and below take the full width and the side pieces only the height of the
    // square, so that no pixel is covered twice.
    AddPiece(x0, y0, x1, sy0, c, color, shape);
    AddPiece(x0, sy1, x1, y1, c, color, shape);
    AddPiece(x0, sy0, sx0, sy1, c, color, shape);
    AddPiece(sx1, sy0, x1, sy1, c, color, shape);
    AddPiece(sx0, sy0, sx1, sy1, c, color, Vec4(static_cast<float>(UiShape::Plain), hw, hh, 0.0f));
}

// Expects a direction of length 1; another length would stretch the quad while the half sizes
// given to the shader stayed the same. Turned shapes are not cut, since pieces are upright
// rectangles.
void UiDrawList::AddTurnedShape(const ScreenRect& r, Vec2 direction, Vec4 color, UiShape shape,
                                float radius) {
    if (r.width <= 0.0f || r.height <= 0.0f || color.w <= 0.0f)
        return;
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const Vec2 c = r.Center();
    const Vec2 along = direction * hw;                         // the picture's +x half
    // The direction turned by a quarter: (1, 0) gives (0, 1), which is down on the screen.
    const Vec2 across = Vec2(-direction.y, direction.x) * hh;  // and its +y (down) half
    const Vec2 corners[4] = {c - along - across, c + along - across, c + along + across,
                             c - along + across};
    // The local coordinates stay those of the unturned picture, so the shader needs to know
    // nothing of the turn.
    AddQuad(corners, Vec2(-hw, -hh), Vec2(hw, hh), color,
            Vec4(static_cast<float>(shape), hw, hh, radius));
}

// Draws the text centred both ways in the rectangle, one quad per visible glyph. A first pass
// finds the scale at which the widest line fits, and a second places the glyphs with it. Lines
// break only at newlines, and nothing is cut off if the block is higher than the rectangle.
void UiDrawList::AddText(const ScreenRect& r, std::string_view text, float pixelSize, Vec4 color,
                         FontAtlas& font, float outline, Vec4 outlineColor) {
    if (color.w <= 0.0f || pixelSize <= 0.0f)
        return;
    const FontAtlas::Face* face = font.FaceFor(pixelSize);
    if (face == nullptr)
        return;
    // Measure every line at the requested size, then shrink all of them to the widest's fit.
    float scale = pixelSize / face->pixelSize;
    // The scale makes up for a face baked at another size than the one asked for.
    float widest = 0.0f, width = 0.0f;
    int lines = 1;
    // NextCodepoint moves `at` past the character it reads, which is why the loop has no step of
    // its own.
    for (std::size_t at = 0; at < text.size();) {
        const std::uint32_t c = FontAtlas::NextCodepoint(text, at);
        if (c == '\n') {
            widest = std::max(widest, width);
            width = 0.0f;
            ++lines;
            continue;
        }
        width += face->glyphs[static_cast<std::size_t>(FontAtlas::GlyphIndex(c))].advance * scale;
    }
    // The last line has no newline after it, so it is counted here.
    widest = std::max(widest, width);
    // In a rectangle 200 wide, 192 may be used; a widest line of 240 multiplies the scale by 0.8.
    // Text that already fits is not enlarged.
    if (widest > r.width * kFitMargin && widest > 0.0f)
        scale *= r.width * kFitMargin / widest;

    const float lineHeight = (face->ascent - face->descent + face->lineGap) * scale;
    // The gap after the last line is no part of the block. With an ascent of 20, a descent of -5
    // and a gap of 3 at scale 1, two lines make 2 * 28 - 3 = 53; in a rectangle 73 high the
    // baselines lie 30 and 58 below its top.
    const float block = lineHeight * static_cast<float>(lines) - face->lineGap * scale;
    float baseline = r.y + (r.height - block) * 0.5f + face->ascent * scale;
    // The outline reaches `outline` screen pixels past the letters; the glyph quads grow by as
    // much, and the shader samples as far again around each pixel, so both together stay within
    // the blank padding the atlas keeps around each glyph.
    const float reach = outline > 0.0f && outlineColor.w > 0.0f
                            ? std::min(outline, 0.5f * (FontAtlas::kPadding - 1) * scale)
                            : 0.0f;
    std::size_t lineStart = 0;
    // The comparison includes the end, so a text ending in a newline gets an empty last line,
    // matching the count above. After the last line lineStart is size + 1, which ends the loop.
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        // Measured again, because the scale may have shrunk since the first pass and each line is
        // centred by its own width.
        float lineWidth = 0.0f;
        for (std::size_t at = 0; at < line.size();) {
            lineWidth += face->glyphs[static_cast<std::size_t>(FontAtlas::GlyphIndex(
                                          FontAtlas::NextCodepoint(line, at)))]
                             .advance *
                         scale;
        }
        // The line's start and baseline snap to whole pixels to keep the letters sharp. The pen
        // then moves on by unrounded advances, and `baseline` itself stays unrounded, so that
        // rounding errors do not add up.
        float pen = std::round(r.x + (r.width - lineWidth) * 0.5f);
        const float y = std::round(baseline);
        for (std::size_t at = 0; at < line.size();) {
            const std::uint32_t c = FontAtlas::NextCodepoint(line, at);
            const FontAtlas::Glyph& g =
                face->glyphs[static_cast<std::size_t>(FontAtlas::GlyphIndex(c))];
            // A glyph without area, such as a space, gets no quad, which also avoids dividing by
            // zero below; the pen still moves on.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                // Atlas units per screen pixel, across and down (small faces are oversampled
                // across).
                const float du = (g.u1 - g.u0) / ((g.x1 - g.x0) * scale);
                const float dv = (g.v1 - g.v0) / ((g.y1 - g.y0) * scale);
                // The quad and its atlas area grow by matching amounts, so the letter keeps its
                // size and place. At 2 atlas units per pixel, a reach of 3 widens the area by 6
                // units on each side.
                const Vec2 grow(reach * du, reach * dv);
                const Vec4 shape(static_cast<float>(UiShape::Text), grow.x, grow.y, 0.0f);
                AddQuad(pen + g.x0 * scale - reach, y + g.y0 * scale - reach,
                        pen + g.x1 * scale + reach, y + g.y1 * scale + reach,
                        Vec2(g.u0, g.v0) - grow, Vec2(g.u1, g.v1) + grow, color, shape,
                        outlineColor);
            }
            pen += g.advance * scale;
        }
        baseline += lineHeight;
        lineStart = lineEnd + 1;
    }
}

}  // namespace platform
