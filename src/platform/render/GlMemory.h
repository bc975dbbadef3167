// The bytes of the GL buffers and textures the game's renderers hold, as they ask the driver for
// them: the mesh buffers, the per-frame streams and the interface's atlas. A software driver
// keeps that much of its own memory for them; what else it uses (its compiled shaders, the
// frame's surfaces) is the driver's. Told by GlMesh, SceneRenderer and UiRenderer as they
// size and free their objects; read by whoever reports memory.
#pragma once

#include <cstdint>

namespace platform {

class GlMemory {
  public:
    // A buffer or texture of `before` bytes now holds `after` (0 for one made or freed).
    static void Resize(std::int64_t before, std::int64_t after) { bytes_ += after - before; }
    static std::int64_t Bytes() { return bytes_; }

  private:
    static inline std::int64_t bytes_ = 0;
};

}  // namespace platform
