// The interface font, rasterised with stb_truetype into one 8-bit atlas: each pixel size the UI
// asks for is baked once, for printable ASCII, Latin-1 and a few symbols (the window bakes the
// sizes its interface uses up front; one asked for later is baked then). Glyphs keep kPadding
// blank texels around them, and beside the coverage the atlas keeps each texel's distance to the
// nearest letter's edge, so that an outline costs one more channel of the same read rather than a
// ring of reads. UiDrawList lays text out from its glyphs; UiRenderer uploads the rows baked
// since its last upload.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"

namespace platform {

class FontAtlas {
  public:
    static constexpr int kAtlasSize = 2048;
    // Blank texels kept around every glyph.
    static constexpr int kPadding = 9;
    // The distance an edge texel stands for at 0 (a face's pixels, down; 255 is on or inside
    // the letter's edge): an outline may reach no further.
    static constexpr float kEdgeRange = static_cast<float>(kPadding - 1);
    // ASCII 32..126, Latin-1 160..255, then the symbols of kExtraCodepoints.
    static constexpr int kGlyphCount = 95 + 96 + 8;
    static constexpr std::array<int, 8> kExtraCodepoints = {0x2026, 0x2022, 0x20AC, 0x2713,
                                                            0x2190, 0x2191, 0x2192, 0x2193};

    // A glyph's box relative to the pen on the baseline (pixels, y down) and its atlas corners.
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };
    struct Face {
        float pixelSize = 0;
        float ascent = 0;   // above the baseline, positive
        float descent = 0;  // below it, negative
        float lineGap = 0;
        std::array<Glyph, kGlyphCount> glyphs{};
    };

    FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    // DejaVu Sans from the system's fonts, or an empty string.
    static std::string FindSystemFont();
    // Reads a TrueType file; a failure names the file.
    Status Load(const std::string& path);
    bool loaded() const { return !ttf_.empty(); }

    // The face baked for `pixelSize` (sizes are baked in steps of 4 pixels), baking it now if
    // needed; when the atlas is full, the nearest baked face. Null before Load.
    const Face* FaceFor(float pixelSize);
    // The slot of a code point in Face::glyphs ('?' for one the atlas does not hold).
    static int GlyphIndex(std::uint32_t codepoint);
    // Decodes one UTF-8 code point at `at`, advancing it (U+FFFD for a bad byte).
    static std::uint32_t NextCodepoint(std::string_view text, std::size_t& at);

    // Coverage, one byte a texel, rows of kAtlasSize.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Beside each texel of pixels(): 255 × (1 − d / kEdgeRange), d the distance from the texel's
    // centre out to the nearest glyph's half-coverage edge in pixels of its face.
    const std::vector<std::uint8_t>& edges() const { return edges_; }
    // A face was baked since the last upload; the rows it touched are [dirtyTop, dirtyBottom).
    bool dirty() const { return dirty_; }
    int dirtyTop() const { return dirtyTop_; }
    int dirtyBottom() const { return dirtyBottom_; }
    void MarkUploaded();
    std::size_t faceCount() const { return faces_.size(); }

  private:
    struct Packer;
    bool Bake(int pixelSize);
    // Fills edges() around one glyph's box [x0, x1) × [y0, y1); `across` atlas texels make one
    // face pixel across.
    void MeasureEdges(int x0, int y0, int x1, int y1, float across);

    std::vector<unsigned char> ttf_;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> edges_;
    std::unique_ptr<Packer> packer_;
    std::vector<std::unique_ptr<Face>> faces_;
    bool full_ = false;
    bool dirty_ = false;
    int dirtyTop_ = 0;
    int dirtyBottom_ = 0;
};

}  // namespace platform
