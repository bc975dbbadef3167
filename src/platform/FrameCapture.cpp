/*
 * Reads the current framebuffer into packed 8-bit RGB, top row first, and writes such a buffer out
 * as a PNG.
 */
#include "platform/FrameCapture.h"

#include <stb/stb_image_write.h>

#include <algorithm>

#include "platform/GlLoader.h"

namespace platform {

void FrameCapture::ReadRgb(int width, int height, std::vector<std::uint8_t>& rgb) {
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    rgb.resize(row * static_cast<std::size_t>(height));
    // Rows must be packed without padding: under GL's default alignment of 4, a width of 5 would
    // take 16 bytes a row, not 15, and overrun the buffer.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    // GL delivers the bottom row first. With 5 rows, 0 swaps with 4 and 1 with 3; row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        auto top = rgb.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
        auto bottom =
            rgb.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y));
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
    }
}

Status FrameCapture::WritePng(const std::string& path, int width, int height,
                              const std::vector<std::uint8_t>& rgb) {
    if (rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        return Status::Error(path + ": no frame to write");
    }
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        return Status::Error(path + ": cannot write the screenshot");
    }
    return Status::Ok();
}

}  // namespace platform
