/*
 * Copies the current framebuffer into a top-down RGB buffer and encodes such a buffer as a PNG.
 * ReadRgb sizes the buffer itself, so its result can go to WritePng with the same width and
 * height.
 */
#include "platform/render/FrameCapture.h"

#include <stb/stb_image_write.h>

#include "platform/render/GlLoader.h"

namespace platform {

void FrameCapture::ReadRgb(int width, int height, std::vector<std::uint8_t>& rgb) {
    // RGBA is the one format OpenGL ES is sure to read back.
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> rgba(w * h * 4);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    rgb.resize(w * h * 3);
    for (std::size_t y = 0; y < h; ++y) {
        // For h = 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
        const std::uint8_t* from = rgba.data() + (h - 1 - y) * w * 4;  // GL rows are bottom-up
        std::uint8_t* to = rgb.data() + y * w * 3;
        for (std::size_t x = 0; x < w; ++x) {
            to[x * 3] = from[x * 4];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
}

Status FrameCapture::WritePng(const std::string& path, int width, int height,
                              const std::vector<std::uint8_t>& rgb) {
    // The encoder reads width * height * 3 bytes, so a shorter buffer is refused; extra bytes at
    // the end are ignored.
    if (rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        return Status::Error(path + ": no frame to write");
    }
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        return Status::Error(path + ": cannot write the screenshot");
    }
    return Status::Ok();
}

}  // namespace platform
