// A line of user-interface text drawn inside the object's UiRect. Game code sets the text (scores,
// prices, level names); the renderer reads it.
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
    }

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Vec4 color() const { return color_; }
    void SetColor(Vec4 color) { color_ = color; }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }

  private:
    std::string text_;
    Vec4 color_{1.0f};
    float fontSize_ = 32.0f;
};

}  // namespace platform
