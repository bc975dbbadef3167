// A filled user-interface picture drawn over the object's UiRect: a tinted shape the renderer knows
// by name ("circle", "rounded"; empty for a plain rectangle).
#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class UiImage final : public Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("color", &UiImage::color_);
        f("picture", &UiImage::picture_);
    }

    Vec4 color() const { return color_; }
    void SetColor(Vec4 color) { color_ = color; }
    const std::string& picture() const { return picture_; }
    void SetPicture(std::string picture) { picture_ = std::move(picture); }

  private:
    Vec4 color_{1.0f};
    std::string picture_;
};

}  // namespace platform
