// Draws a UiDrawList over the frame with OpenGL: shapes are shaded from their signed distance
// (antialiased edges), text samples the font atlas once (its coverage and, beside it, the
// distance to the letters that its outline is drawn from). Each shape has a program
// of its own, so a pixel runs only the work of what covers it (a full-screen fade is one colour,
// not every shape's branch and an atlas fetch; sources in UiShaders); the list is drawn in runs of
// one shape, in order. Where opaque quads cover much of the screen (an open popup), they go first
// with their place in the list as a depth, so that what they cover is never shaded.
// Only the atlas rows baked since the last frame are uploaded. What would stall a first frame is
// done as it starts: the atlas texture is made whole (blank), the vertex stream is sized for a HUD
// with a popup open, and every program is drawn once (a software driver compiles a program on its
// first draw). Owned by GameWindow; the GL context must be current while it lives.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/GlShader.h"
#include "platform/ui/UiDrawList.h"

namespace platform {

class FontAtlas;

class UiRenderer {
  public:
    // How the interface was drawn before it was split by shape: one program running every
    // shape's branch for every pixel, and the whole atlas uploaded after each bake. Kept so that
    // the benchmarks can show both side by side.
    struct Options {
        bool oneProgram = false;
        bool wholeAtlasUploads = false;
        // Text outlines read on a ring of eight atlas reads around each pixel, not from the
        // atlas's edge distances.
        bool ringOutline = false;
        // Waits for the GPU before and after the pass, so that passTime() is the pass alone
        // (benchmarks only: it stalls the frame).
        bool finishAround = false;
        // Every quad shaded, none left out for being under an opaque one drawn later. Hiding
        // needs the window's depth buffer: a window without one shades every quad.
        bool noHiding = false;
    };
    // What the last Draw did besides drawing, for the frame logs of the benchmarks.
    struct Stats {
        int drawCalls = 0;
        int atlasRows = 0;        // atlas rows uploaded (the whole atlas: all of them)
        bool bufferGrew = false;  // the vertex buffer was reallocated larger
        std::size_t vertices = 0;
        double passMs = 0.0;  // with finishAround: the pass on the GPU, waited for
        bool hidden = false;  // opaque quads hid what lies under them
    };

    UiRenderer() = default;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    bool Init(GlDialect dialect, std::string& error);
    // Draws the list over a viewport of `width` × `height` pixels (depth test off, blended).
    void Draw(const UiDrawList& list, FontAtlas* font, int width, int height);

    void SetOptions(Options options) { options_ = options; }
    Options options() const { return options_; }
    // Draw calls of the last Draw.
    int drawCalls() const { return stats_.drawCalls; }
    const Stats& stats() const { return stats_; }

  private:
    static constexpr int kShapes = 6;
    static constexpr std::size_t kInitialVertices = 8192;
    struct Program {
        GlShader shader;
        int screenUniform = -1;
        int atlasUniform = -1;
        int quadsUniform = -1;
    };
    // Opaque quads are drawn first, to hide what they cover, once they cover this share of the
    // screen: below it, clearing the depth costs more than it saves.
    static constexpr float kHidingArea = 0.2f;
    static float OpaqueArea(const std::vector<UiVertex>& vertices);
    // Draws the list's runs: all of them, or only the opaque or only the other ones.
    void DrawRuns(const std::vector<UiVertex>& vertices, std::optional<bool> opaque, int width,
                  int height);
    void DrawList(const UiDrawList& list, FontAtlas* font, int width, int height);
    void UploadAtlas(FontAtlas& font);
    const Program& Use(int shape, int width, int height) const;

    std::array<Program, kShapes> programs_;
    Program every_;     // every shape's branch in one
    Program ringText_;  // text with its outline read on a ring
    Options options_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned texture_ = 0;
    bool atlasAllocated_ = false;
    std::size_t atlasBytes_ = 0;        // of the font atlas once uploaded
    std::size_t capacity_ = 0;          // bytes
    std::vector<std::uint8_t> texels_;  // the rows of the last upload, two channels a texel
    Stats stats_;
    bool windowHasDepth_ = true;
    float quads_ = 0.0f;  // uQuads of the draws under way
};

}  // namespace platform
