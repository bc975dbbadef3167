// Scales the interface under its object the way mobile canvases do: every UiRect offset and every
// UiText size below it is given in pixels of a reference screen, and is multiplied by how much
// larger the real screen is. The factor blends the width ratio and the height ratio
// geometrically by `matchWidthOrHeight` (0: the width alone, 1: the height alone), so a portrait
// layout keeps its share of the width at every size. UiRect reads the factor, and each frame the
// scaler hands it to the world's joystick, which is sized in the same reference pixels.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class UiScaler final : public Component {
  public:
    Vec2 referenceResolution{540.0f, 960.0f};
    float matchWidthOrHeight = 0.0f;

    template <class F>
    static void Fields(F& f) {
        f("referenceResolution", &UiScaler::referenceResolution);
        f("matchWidthOrHeight", &UiScaler::matchWidthOrHeight);
    }

    // Screen pixels per reference pixel on a screen of `screen` pixels.
    float FactorFor(Vec2 screen) const;
    // The factor on the world's screen now.
    float Factor() const;

    void Awake() override;
    void Update() override;

  private:
    // The factor the joystick was last given and what it was worked out from: the screen and the
    // settings rarely change, so most frames hand it over again without working it out.
    struct Worked {
        Vec2 screen{0.0f};
        Vec2 reference{0.0f};
        float match = 0.0f;
        float factor = 0.0f;
        bool valid = false;
    };
    float CachedFactor();
    Worked worked_;
};

}  // namespace platform
