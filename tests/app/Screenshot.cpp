/*
 * Keeps a frame as packed 8-bit RGB rows, which Load and Assign replace whole, and answers colour
 * questions from them, Count reading its pixels through At.
 */
#include "app/Screenshot.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace gf::test {

bool Screenshot::Load(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // Asking for 3 channels makes grey or alpha images come out as RGB too, matching the
    // three-byte stride used by the lookups.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (data == nullptr) {
        Assign(0, 0, {});
        return false;
    }
    Assign(w, h, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * h * 3));
    stbi_image_free(data);
    return true;
}

void Screenshot::Assign(int width, int height, std::vector<std::uint8_t> rgb) {
    width_ = width;
    height_ = height;
    rgb_ = std::move(rgb);
}

platform::Vec3 Screenshot::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return platform::Vec3(0.0f);
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return platform::Vec3(rgb_[i], rgb_[i + 1], rgb_[i + 2]) / 255.0f;
}

int Screenshot::Count(int x0, int y0, int x1, int y1,
                      const std::function<bool(platform::Vec3)>& match) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(height_, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) {
            if (match(At(x, y)))
                ++n;
        }
    }
    return n;
}

int Screenshot::DistinctColours() const {
    std::unordered_set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 2 < rgb_.size(); i += 3) {
        // Dropping the low 3 bits merges near shades: 200 and 207 both become 25, while 208
        // becomes 26.
        seen.insert((rgb_[i] >> 3) << 10 | (rgb_[i + 1] >> 3) << 5 | (rgb_[i + 2] >> 3));
    }
    return static_cast<int>(seen.size());
}

bool Screenshot::IsShadeOf(platform::Vec3 pixel, platform::Vec3 base, float kMin, float kMax,
                           float slack) {
    const float norm = glm::dot(base, base);
    // A black base would divide by zero below, so only the pixel's own darkness counts and kMin
    // and kMax are ignored.
    if (norm <= 0.0f)
        return glm::length(pixel) < slack;
    // Least-squares brightness factor: base (0.8, 0.2, 0.2) and pixel (0.4, 0.1, 0.1) give 0.36 /
    // 0.72 = 0.5.
    const float k = glm::dot(pixel, base) / norm;
    if (k < kMin || k > kMax)
        return false;
    const platform::Vec3 off = glm::abs(pixel - base * k);
    return off.x <= slack && off.y <= slack && off.z <= slack;
}

}  // namespace gf::test
