// Builds the primitive meshes the renderer draws MeshRenderers with, in the sizes level authors
// know from other engines: a unit cube (-0.5..0.5), a sphere of diameter 1, a cylinder and a
// capsule of diameter 1 and height 2 along Y, a 10 × 10 plane facing +Y, and the flat disc of
// diameter 1 that blob shadows use. All are centred on the origin. Used once by SceneRenderer.
#pragma once

#include "platform/render/MeshData.h"

namespace platform {

class PrimitiveMeshes {
  public:
    static MeshData Box();
    static MeshData Sphere(int slices = 24, int stacks = 16);
    static MeshData Cylinder(int slices = 24);
    static MeshData Capsule(int slices = 24, int capStacks = 8);
    static MeshData Plane();
    static MeshData Disc(int slices = 24);
};

}  // namespace platform
