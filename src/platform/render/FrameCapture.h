// Reads the frame just drawn back from OpenGL and writes it as a PNG (stb_image_write), for
// --screenshot and the rendering tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Status.h"

namespace platform {

class FrameCapture {
  public:
    // The current framebuffer's colour as RGB rows from the top (OpenGL's are bottom-up).
    static void ReadRgb(int width, int height, std::vector<std::uint8_t>& rgb);
    static Status WritePng(const std::string& path, int width, int height,
                           const std::vector<std::uint8_t>& rgb);
};

}  // namespace platform
