// A rendered frame for tests to look into: decoded from a PNG (stb_image) or taken from an RGB
// buffer read back from the window, with colour lookups and counts over screen rectangles (pixels
// from the top-left, y down, as the interface lays things out).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace gf::test {

class Screenshot {
  public:
    // False (and an empty image) if the file is not a readable PNG.
    bool Load(const std::string& path);
    void Assign(int width, int height, std::vector<std::uint8_t> rgb);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return rgb_.empty(); }
    // Colour of a pixel, each channel 0..1 (black outside the image).
    platform::Vec3 At(int x, int y) const;

    // Pixels inside [x0, x1) × [y0, y1) (clipped to the image) for which `match` holds.
    int Count(int x0, int y0, int x1, int y1,
              const std::function<bool(platform::Vec3)>& match) const;
    // Distinct colours, each channel quantised to 5 bits.
    int DistinctColours() const;

    // Whether `pixel` is `base` under some lighting: base * k for k in [kMin, kMax], within `slack`
    // per channel.
    static bool IsShadeOf(platform::Vec3 pixel, platform::Vec3 base, float kMin = 0.3f,
                          float kMax = 1.2f, float slack = 0.05f);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgb_;
};

}  // namespace gf::test
