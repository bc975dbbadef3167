/*
 * Bakes a TrueType font's glyphs into one shared coverage atlas, a size at a time, and derives
 * from the coverage a second atlas of distances to the letters' edges. Load comes first: it keeps
 * the font bytes, allocates both atlases and starts the packer that each bake continues from.
 * FaceFor rounds the requested size and returns a matching face or calls Bake, which packs the
 * glyphs, records their metrics, runs MeasureEdges and widens the dirty row span until
 * MarkUploaded resets it. NextCodepoint walks a text, and GlyphIndex maps its results to slots in
 * a face.
 */
#include "platform/render/FontAtlas.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

constexpr int kMinBakedSize = 8;
constexpr int kMaxBakedSize = 128;
constexpr int kStep = 4;

}  // namespace

// The stb state, kept out of the header. `started` records that packing began, so that the
// destructor ends only a context that exists.
struct FontAtlas::Packer {
    stbtt_fontinfo font{};
    stbtt_pack_context context{};
    bool started = false;
};

FontAtlas::FontAtlas() : packer_(std::make_unique<Packer>()) {}

FontAtlas::~FontAtlas() {
    if (packer_->started)
        stbtt_PackEnd(&packer_->context);
}

std::string FontAtlas::FindSystemFont() {
    const char* candidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/local/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
    };
    std::error_code ec;
    for (const char* path : candidates) {
        if (std::filesystem::is_regular_file(path, ec))
            return path;
    }
    // Elsewhere fontconfig knows where it is.
    std::string found;
    if (FILE* pipe = popen("fc-match -f '%{file}' DejaVuSans 2>/dev/null", "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            found += buffer;
        pclose(pipe);
    }
    // fc-match answers with its closest font even when the requested one is not installed, so a
    // path without the name is rejected.
    if (found.find("DejaVuSans") != std::string::npos &&
        std::filesystem::is_regular_file(found, ec)) {
        return found;
    }
    return {};
}

Status FontAtlas::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // A file that cannot be opened also reads as no bytes, so this covers both missing and empty
    // files.
    if (bytes.empty())
        return Status::Error(path + ": cannot read the font");
    if (!stbtt_InitFont(&packer_->font, bytes.data(),
                        stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        return Status::Error(path + ": not a TrueType font");
    }
    ttf_ = std::move(bytes);
    // stb keeps a pointer to the data: point it at our copy.
    stbtt_InitFont(&packer_->font, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0));
    pixels_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    edges_.assign(pixels_.size(), 0);
    if (!stbtt_PackBegin(&packer_->context, pixels_.data(), kAtlasSize, kAtlasSize, 0, kPadding,
                         nullptr)) {
        return Status::Error("cannot start the font atlas");
    }
    packer_->started = true;
    return Status::Ok();
}

// The slots follow the ranges laid out in Bake: 0..94 ASCII, 95..190 Latin-1, 191..198 the extra
// symbols. 'A' (65) gives 33, and U+20AC, third of the extras, gives 193. Control characters and
// 127..159 end at '?', slot 31.
int FontAtlas::GlyphIndex(std::uint32_t c) {
    if (c >= 32 && c <= 126)
        return static_cast<int>(c - 32);
    if (c >= 160 && c <= 255)
        return static_cast<int>(95 + c - 160);
    for (std::size_t i = 0; i < kExtraCodepoints.size(); ++i) {
        if (static_cast<std::uint32_t>(kExtraCodepoints[i]) == c)
            return 95 + 96 + static_cast<int>(i);
    }
    return '?' - 32;
}

// `at` must be below text.size() on entry. Each path moves it forward, so a loop up to the end of
// the text terminates. The bytes E2 82 AC build up 0x02, 0x82 and then 0x20AC, six bits per
// continuation byte.
std::uint32_t FontAtlas::NextCodepoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t extra = 0;
    std::uint32_t c = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        ++at;
        return 0xFFFD;
    }
    // A sequence cut short by the end of the text is consumed whole and gives a single U+FFFD.
    if (at + extra >= text.size()) {
        at = text.size();
        return 0xFFFD;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        const unsigned char next = byte(at + i);
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded next on
        // its own: C3 41 yields U+FFFD and then 'A'.
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    at += extra + 1;
    return c;
}

const FontAtlas::Face* FontAtlas::FaceFor(float pixelSize) {
    if (!loaded())
        return nullptr;
    // 17 / 4 = 4.25 rounds to 4 and gives 16; 18 / 4 = 4.5 rounds up to 5 and gives 20. A request
    // for 3 rounds to 4 and is raised to 8.
    const int wanted = std::clamp(static_cast<int>(std::lround(pixelSize / kStep)) * kStep,
                                  kMinBakedSize, kMaxBakedSize);
    const Face* nearest = nullptr;
    for (const auto& f : faces_) {
        if (static_cast<int>(f->pixelSize) == wanted)
            return f.get();
        if (!nearest || std::fabs(f->pixelSize - static_cast<float>(wanted)) <
                            std::fabs(nearest->pixelSize - static_cast<float>(wanted))) {
            nearest = f.get();
        }
    }
    // After one failed bake no other is tried. `nearest` is still null if no face was ever baked,
    // so callers must handle null even after Load.
    if (!full_ && Bake(wanted))
        return faces_.back().get();
    return nearest;
}

bool FontAtlas::Bake(int pixelSize) {
    std::array<stbtt_packedchar, kGlyphCount> chars{};
    std::array<int, kExtraCodepoints.size()> extras{};
    std::copy(kExtraCodepoints.begin(), kExtraCodepoints.end(), extras.begin());
    stbtt_pack_range ranges[3] = {};
    const float size = static_cast<float>(pixelSize);
    ranges[0] = {size, 32, nullptr, 95, chars.data(), 0, 0};
    ranges[1] = {size, 160, nullptr, 96, chars.data() + 95, 0, 0};
    // With a code point array given, stb reads that list and ignores the first code point, here 0.
    // The slots start at 191 = 95 + 96.
    ranges[2] = {size, 0, extras.data(), static_cast<int>(extras.size()), chars.data() + 191, 0, 0};
    const unsigned oversample = pixelSize < 24 ? 2 : 1;
    stbtt_PackSetOversampling(&packer_->context, oversample, 1);
    if (!stbtt_PackFontRanges(&packer_->context, ttf_.data(), 0, ranges, 3)) {
        full_ = true;  // no room for more sizes: the faces baked so far stand in
        return false;
    }
    auto face = std::make_unique<Face>();
    face->pixelSize = size;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&packer_->font, &ascent, &descent, &gap);
    // stb packs with this same scale for a positive size, so the line metrics agree with the baked
    // glyphs.
    const float scale = stbtt_ScaleForPixelHeight(&packer_->font, size);
    face->ascent = static_cast<float>(ascent) * scale;
    face->descent = static_cast<float>(descent) * scale;
    face->lineGap = static_cast<float>(gap) * scale;
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    int top = kAtlasSize, bottom = 0;
    for (int i = 0; i < kGlyphCount; ++i) {
        const stbtt_packedchar& c = chars[static_cast<std::size_t>(i)];
        top = std::min(top, static_cast<int>(c.y0));
        bottom = std::max(bottom, static_cast<int>(c.y1));
        face->glyphs[static_cast<std::size_t>(i)] =
            Glyph{c.xoff,     c.yoff,     c.xoff2,    c.yoff2,   c.x0 * inv,
                  c.y0 * inv, c.x1 * inv, c.y1 * inv, c.xadvance};
    }
    for (const stbtt_packedchar& c : chars) {
        if (c.x1 > c.x0 && c.y1 > c.y0)
            MeasureEdges(c.x0, c.y0, c.x1, c.y1, static_cast<float>(oversample));
    }
    faces_.push_back(std::move(face));
    // The packer also clears the padding around each glyph.
    top = std::max(0, top - kPadding);
    bottom = std::min(kAtlasSize, bottom + kPadding);
    if (top < bottom) {
        // Rows still waiting for upload are merged: [100, 160) pending and [150, 220) new give
        // [100, 220). With nothing pending the old bounds are ignored, since the zeros left by
        // MarkUploaded would pull the top to row 0.
        dirtyTop_ = dirty_ ? std::min(dirtyTop_, top) : top;
        dirtyBottom_ = dirty_ ? std::max(dirtyBottom_, bottom) : bottom;
        dirty_ = true;
    }
    return true;
}

void FontAtlas::MeasureEdges(int x0, int y0, int x1, int y1, float across) {
    // Dead reckoning: every texel with some ink is a seed lying (0.5 − coverage) face pixels
    // inside the edge; two sweeps hand each texel its neighbours' nearest seed and keep the
    // nearest, measured in face pixels (small faces are oversampled across).
    x0 = std::max(0, x0 - kPadding);
    y0 = std::max(0, y0 - kPadding);
    x1 = std::min(kAtlasSize, x1 + kPadding);
    y1 = std::min(kAtlasSize, y1 + kPadding);
    const int w = x1 - x0, h = y1 - y0;
    // The seed a texel currently points at, x = -1 while none has reached it. `d` is the distance
    // to the edge by way of that seed, negative inside the letter.
    struct Seed {
        int x = -1, y = -1;
        float inside = 0.0f;
        float d = 1e9f;
    };
    std::vector<Seed> seeds(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const auto at = [&](int x, int y) -> Seed& {
        return seeds[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(x)];
    };
    const float invAcross = 1.0f / across;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t ink =
                pixels_[static_cast<std::size_t>(y0 + y) * kAtlasSize + (x0 + x)];
            if (ink > 0) {
                // Full ink gives 0.5, so d = -0.5; ink 51 gives 0.2 - 0.5 = -0.3, a texel centre
                // 0.3 pixels outside the edge.
                const float inside = static_cast<float>(ink) / 255.0f - 0.5f;
                at(x, y) = Seed{x, y, inside, -inside};
            }
        }
    }
    const auto offer = [&](Seed& s, int x, int y, int nx, int ny) {
        if (nx < 0 || ny < 0 || nx >= w || ny >= h)
            return;
        const Seed& n = at(nx, ny);
        if (n.x < 0)
            return;
        // With `across` 2, a seed two texels to the side is one face pixel away; at full ink that
        // makes d = 1 - 0.5 = 0.5.
        const float dx = static_cast<float>(x - n.x) * invAcross;
        const float dy = static_cast<float>(y - n.y);
        const float d = std::sqrt(dx * dx + dy * dy) - n.inside;
        if (d < s.d)
            s = Seed{n.x, n.y, n.inside, d};
    };
    // A second round catches the seeds the first handed on from the wrong side of a curve.
    for (int round = 0; round < 2; ++round) {
        // Each sweep takes offers only from neighbours it has already visited, so a seed can cross
        // the whole box in one pass. This one carries seeds downwards, the next one upwards.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                Seed& s = at(x, y);
                offer(s, x, y, x - 1, y);
                offer(s, x, y, x - 1, y - 1);
                offer(s, x, y, x, y - 1);
                offer(s, x, y, x + 1, y - 1);
            }
        }
        for (int y = h - 1; y >= 0; --y) {
            for (int x = w - 1; x >= 0; --x) {
                Seed& s = at(x, y);
                offer(s, x, y, x + 1, y);
                offer(s, x, y, x + 1, y + 1);
                offer(s, x, y, x, y + 1);
                offer(s, x, y, x - 1, y + 1);
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float d = std::max(at(x, y).d, 0.0f);
            // With a range of 8, d = 0 gives 255, d = 4 gives 127.5, stored as 128, and 8 or more
            // gives 0, as does a texel no seed reached.
            const float value = std::clamp(1.0f - d / kEdgeRange, 0.0f, 1.0f) * 255.0f;
            std::uint8_t& edge = edges_[static_cast<std::size_t>(y0 + y) * kAtlasSize + (x0 + x)];
            // Boxes overlap in their padding: a texel keeps its nearest glyph.
            edge = std::max(edge, static_cast<std::uint8_t>(std::lround(value)));
        }
    }
}

// Call this after copying the dirty rows; a bake whose rows were not copied would otherwise drop
// out of the span.
void FontAtlas::MarkUploaded() {
    dirty_ = false;
    dirtyTop_ = dirtyBottom_ = 0;
}

}  // namespace platform
