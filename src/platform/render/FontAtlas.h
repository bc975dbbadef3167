// The interface font, rasterised with stb_truetype into one 8-bit atlas: each pixel size the UI
// asks for is baked once, for printable ASCII, Latin-1 and a few symbols (the window bakes the
// sizes its interface uses up front; one asked for later is baked then). Glyphs keep kPadding
// blank texels around them, so an outline can be sampled without reaching a neighbour. UiDrawList
// lays text out from its glyphs; UiRenderer uploads the rows baked since its last upload.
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

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // A face was baked since the last upload; the rows it touched are [dirtyTop, dirtyBottom).
    bool dirty() const { return dirty_; }
    int dirtyTop() const { return dirtyTop_; }
    int dirtyBottom() const { return dirtyBottom_; }
    void MarkUploaded();
    std::size_t faceCount() const { return faces_.size(); }

  private:
    struct Packer;
    bool Bake(int pixelSize);

    std::vector<unsigned char> ttf_;
    std::vector<std::uint8_t> pixels_;
    std::unique_ptr<Packer> packer_;
    std::vector<std::unique_ptr<Face>> faces_;
    bool full_ = false;
    bool dirty_ = false;
    int dirtyTop_ = 0;
    int dirtyBottom_ = 0;
};

}  // namespace platform
