// A line of user-interface text drawn inside the object's UiRect, with a dark outline around its
// letters (`outline` reference pixels wide; 0 for none) so that it reads on any background. Game
// code sets the text (scores, prices, level names); the renderer reads it.
#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class UiText final : public Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("text", &UiText::text_);
        f("color", &UiText::color_);
        f("fontSize", &UiText::fontSize_);
        f("outline", &UiText::outline_);
        f("outlineColor", &UiText::outlineColor_);
    }

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Vec4 color() const { return color_; }
    void SetColor(Vec4 color) { color_ = color; }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    float outline() const { return outline_; }
    void SetOutline(float width) { outline_ = width; }
    Vec4 outlineColor() const { return outlineColor_; }

  private:
    std::string text_;
    Vec4 color_{1.0f};
    float fontSize_ = 32.0f;
    float outline_ = 2.0f;
    Vec4 outlineColor_{0.06f, 0.07f, 0.12f, 0.9f};
};

}  // namespace platform
