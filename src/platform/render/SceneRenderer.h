// Draws the 3D part of a frame with OpenGL: the instanced primitive meshes of a SceneDrawList lit
// by one directional light (Lambert plus a sky-tinted ambient) under the world's distance fog, the
// sky gradient wherever they leave the screen empty, then blob shadows, see-through meshes and
// particle billboards. Software rasterisers spend the frame shading pixels, so each surface pattern
// has a program of its own (plain surfaces run none of the pattern work; what is the same across a
// face or a draw comes from the vertex stage, never a uniform read per pixel) and the patterned
// opaques, the room's floor and walls that fill most of the screen, are drawn after everything
// that stands on them, whose pixels the depth test then skips before shading. Owned by
// GameWindow; the GL context must be current while it lives.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/GlMesh.h"
#include "platform/render/GlShader.h"
#include "platform/render/ScaledTarget.h"
#include "platform/render/SceneDrawList.h"

namespace platform {

class RenderView;
struct RenderSettings;

class SceneRenderer {
  public:
    // Towards the light: from above, a little to the left and from the camera's side.
    static Vec3 LightDirection() { return glm::normalize(Vec3(-0.35f, 0.85f, -0.4f)); }

    // How the scene was drawn before: one program running every pattern's branch for every
    // pixel, and opaques in mesh order (the floor first). Kept so that the benchmarks can show
    // both side by side.
    // renderScale: the 3D pass drawn into a framebuffer of that share of the viewport's width
    // and height (0.25 .. 1) and stretched over the viewport (ScaledTarget), for GPUs that
    // cannot fill every pixel in time; 1 draws straight into the viewport where the window has
    // a depth buffer, and into a framebuffer of the viewport's size, copied over it, where not.
    struct Options {
        bool programPerPattern = true;
        bool patternedLast = true;
        float renderScale = 1.0f;
        // Finishes the GL queue after each pass and keeps how long each took (passTimes()), for
        // the benchmarks: it stalls the pipeline, so frames take longer in all.
        bool timePasses = false;
        // Leaves the sky out when one opaque box (a room's floor, mostly) hides all of it.
        bool skipHiddenSky = true;
        // With programPerPattern: the vertex stage hands on what is the same across a face or a
        // draw (the fog colour; for a pattern its colours lit and the pixel's place in it, with
        // the fog in the same vector), so that a pixel runs the fewest operations; false draws
        // with the programs as they were before.
        bool workAtVertex = true;
        // Leaves out the meshes whose bounding sphere is wholly outside the view: a room's far
        // side, its walkers there. A software rasteriser shades every vertex it is given, seen
        // or not.
        bool cullOutsideView = true;
    };

    // The passes of a frame, in the order they are drawn.
    enum class Pass {
        Clear,
        Plain,
        Patterned,
        Sky,
        Shadows,
        Transparent,
        Particles,
        Stretch,
        Count
    };
    static constexpr int kPassCount = static_cast<int>(Pass::Count);
    static const char* PassName(Pass pass);
    // Milliseconds each pass of the last frame drawn with timePasses took, GPU work included.
    const std::array<double, kPassCount>& passTimes() const { return passTimes_; }

    SceneRenderer() = default;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // Builds the shaders and meshes; false with the reason.
    bool Init(GlDialect dialect, std::string& error);
    // Clears the viewport of `width` × `height` pixels and draws the scene into it.
    void Draw(const SceneDrawList& list, const RenderView& view, const RenderSettings& settings,
              int width, int height);

    void SetOptions(Options options) { options_ = options; }
    // Whether the last frame drew the sky (it may be left out where nothing of it shows).
    bool skyDrawn() const { return skyDrawn_; }
    Options options() const { return options_; }
    // Meshes the last frame drew (culled ones left out), shadows among them.
    std::size_t drawnInstances() const { return staging_.size(); }

  private:
    // The pattern programs: none, then MaterialPattern's in order; then the one for every pattern;
    // then none and the patterns again as workAtVertex draws them (kAtVertex + pattern).
    static constexpr int kPatternCount = 5;
    static constexpr int kEveryPattern = kPatternCount;
    static constexpr int kAtVertex = kEveryPattern + 1;
    static constexpr int kProgramCount = kAtVertex + kPatternCount;
    struct Batch {
        int mesh = 0;
        int first = 0;
        int count = 0;
        int program = 0;  // into sceneShaders_
    };
    void DrawSky(const RenderView& view, const RenderSettings& settings);
    bool SkyHidden(const SceneDrawList& list, const RenderView& view) const;
    // Draws the batches with their scene programs, or all with the blob shadows' program.
    void DrawBatches(std::span<const Batch> batches, const RenderView& view,
                     const RenderSettings& settings, bool shadows = false) const;
    void BindInstances(const Batch& b) const;
    void DrawParticles(const SceneDrawList& list, const RenderView& view);
    struct SceneUniforms {
        int view = -1, projection = -1, lightDir = -1, fogMode = -1, fogParams = -1, fogColor = -1;
    };
    static SceneUniforms FindUniforms(const GlShader& shader);
    static void SetSceneUniforms(const GlShader& shader, const SceneUniforms& u,
                                 const RenderView& view, const RenderSettings& settings);
    void UploadInstances(const SceneDrawList& list, const RenderView& view);
    // With timePasses: waits for the GL queue and books the time since the last mark to `pass`.
    void EndPass(Pass pass);

    std::array<GlShader, kProgramCount> sceneShaders_;
    GlShader shadowShader_;
    GlShader skyShader_;
    GlShader particleShader_;
    std::array<GlMesh, SceneDrawList::kMeshCount> meshes_;
    unsigned instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;  // bytes
    unsigned emptyVao_ = 0;             // for the sky's generated triangle
    unsigned particleVao_ = 0;
    unsigned cornerBuffer_ = 0;
    unsigned particleBuffer_ = 0;
    std::size_t particleCapacity_ = 0;  // bytes
    ScaledTarget target_;
    bool windowHasDepth_ = true;

    std::vector<MeshInstance> staging_;
    std::vector<Batch> opaqueBatches_;
    std::size_t plainBatchCount_ = 0;  // opaqueBatches_ starts with the plain ones
    std::vector<Batch> shadowBatches_;
    std::vector<Batch> transparentBatches_;

    std::array<SceneUniforms, kProgramCount> scene_;
    SceneUniforms shadow_;
    Options options_;
    bool skyDrawn_ = true;
    std::array<double, kPassCount> passTimes_{};
    std::chrono::steady_clock::time_point passStart_;
    struct SkyUniforms {
        int inverseViewProjection = -1, top = -1, horizon = -1;
    } sky_;
    struct ParticleUniforms {
        int view = -1, projection = -1;
    } particle_;
};

}  // namespace platform
