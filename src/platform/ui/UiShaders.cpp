/*
 * Holds one vertex shader and one fragment source, and compiles them into a program for the shape
 * asked for. The vertex shader turns pixel positions into clip space and passes the shape's
 * numbers on flat, so they are not interpolated. The fragment shader turns those numbers into a
 * distance, or reads the atlas for text, and multiplies the resulting coverage into the alpha.
 * Defines put ahead of the fragment source choose the branch and carry the font atlas's constants
 * into GLSL.
 */
#include "platform/ui/UiShaders.h"

#include "platform/render/FontAtlas.h"

namespace platform {
namespace {

// Positions are pixels with y down, hence the negated y. The depth needs six unindexed vertices a
// quad, with gl_VertexID counted from the start of the list. With uQuads at 3, quads 0, 1 and 2
// get z 0.5, 0 and -0.5: later is nearer, and none touches the clip planes at 1 and -1.
const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aOutline;
uniform vec2 uScreen;
// Quads in the list, when the pass hides what opaque quads cover by depth (0: it does not): a
// later quad lies nearer.
uniform float uQuads;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vOutline;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
    vOutline = aOutline;
    vec2 ndc = aPosition / uScreen * 2.0 - 1.0;
    float z = uQuads > 0.0 ? 1.0 - 2.0 * (float(gl_VertexID / 6) + 1.0) / (uQuads + 1.0) : 0.0;
    gl_Position = vec4(ndc.x, -ndc.y, z, 1.0);
}
)";

// Each shape's coverage is a function of its own; a program of one shape (SHAPE 0..5) calls only
// that one, the program of every shape (SHAPE -1) picks by the vertex's shape.
const char* kFragment = R"(
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vOutline;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;

float roundedBox() {
    vec2 half_size = vShape.yz;
    float r = min(vShape.w, min(half_size.x, half_size.y));
    vec2 q = abs(vLocal) - half_size + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    return clamp(0.5 - d, 0.0, 1.0);
}
float circle(bool ring) {
    float radius = min(vShape.y, vShape.z);
    float d = length(vLocal) - radius;
    float alpha = clamp(0.5 - d, 0.0, 1.0);
    if (ring) alpha *= clamp(d + vShape.w + 0.5, 0.0, 1.0);
    return alpha;
}
// An arrow along +x: a head from the tip at the right edge back to a base 0.3 of the half width
// left of the centre, and a short, thinner tail behind it.
float arrow() {
    vec2 half_size = vShape.yz;
    vec2 p = vec2(vLocal.x, abs(vLocal.y));
    float base_x = -0.3 * half_size.x;
    vec2 n = normalize(vec2(half_size.y, half_size.x - base_x));
    float head = max(dot(p - vec2(half_size.x, 0.0), n), base_x - p.x);
    float tail_start = -0.8 * half_size.x;
    vec2 tail_half = vec2(0.5 * (base_x + 1.0 - tail_start), 0.36 * half_size.y);
    vec2 q = vec2(abs(p.x - (tail_start + tail_half.x)), p.y) - tail_half;
    float tail = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
    return clamp(0.5 - min(head, tail), 0.0, 1.0);
}
// Text: the glyph's coverage (red), and around it an outline of vOutline's colour reaching the
// atlas offsets in vShape.yz (zero: no outline). The atlas keeps each texel's distance to the
// nearest letter (green), so the outline is read with the letter; RING_OUTLINE reads the
// coverage on a ring of eight around the pixel instead, as the interface did before.
vec4 text() {
    vec2 texel = texture(uAtlas, vLocal).rg;
    float ink = texel.r;
    vec2 o = vShape.yz;
    if (o.x <= 0.0) return vec4(vColor.rgb, vColor.a * ink);
#ifdef RING_OUTLINE
    vec2 d = o * 0.7071;
    float edge = max(max(texture(uAtlas, vLocal + vec2(o.x, 0.0)).r,
                         texture(uAtlas, vLocal - vec2(o.x, 0.0)).r),
                     max(texture(uAtlas, vLocal + vec2(0.0, o.y)).r,
                         texture(uAtlas, vLocal - vec2(0.0, o.y)).r));
    edge = max(edge, max(max(texture(uAtlas, vLocal + d).r, texture(uAtlas, vLocal - d).r),
                         max(texture(uAtlas, vLocal + vec2(d.x, -d.y)).r,
                             texture(uAtlas, vLocal + vec2(-d.x, d.y)).r)));
#else
    // Down, one atlas texel is one pixel of the face.
    float reach = o.y * ATLAS_SIZE;
    float edge = clamp(reach + 0.5 - (1.0 - texel.g) * EDGE_RANGE, 0.0, 1.0);
#endif
    edge = max(edge, ink);
    float a = max(ink, edge * vOutline.a);
    vec3 rgb = mix(vOutline.rgb, vColor.rgb, a > 0.0 ? ink / a : 1.0);
    return vec4(rgb, vColor.a * a);
}

void main() {
    vec4 color = vColor;
#if SHAPE == 1
    color.a *= roundedBox();
#elif SHAPE == 2
    color.a *= circle(false);
#elif SHAPE == 3
    color = text();
#elif SHAPE == 4
    color.a *= circle(true);
#elif SHAPE == 5
    color.a *= arrow();
#elif SHAPE == -1
    // As the interface was drawn before: one atlas fetch for text, no outline.
    int shape = int(vShape.x + 0.5);
    if (shape == 3) color.a *= texture(uAtlas, vLocal).r;
    else if (shape == 1) color.a *= roundedBox();
    else if (shape == 2 || shape == 4) color.a *= circle(shape == 4);
    else if (shape == 5) color.a *= arrow();
#endif
    // No discard: a pixel of no cover blends to nothing, and a shader that may discard would
    // be shaded before its depth test, where the pass hides what opaque quads cover.
    fragColor = color;
}
)";

}  // namespace

// The shape functions measure distance in pixels, negative inside, and clamp 0.5 - d makes an edge
// one pixel wide: d of -0.5, 0 and 0.5 gives cover 1, 0.5 and 0. Shape 0 matches no branch and
// keeps the plain vertex colour. `ring` changes only shape 3, as no other program calls text().
bool UiShaders::Build(int shape, bool ring, GlDialect dialect, GlShader& shader,
                      std::string& error) {
    // The defines must precede kFragment, whose #if lines test them. ATLAS_SIZE gets ".0" because
    // GLSL ES does not convert an int to float in a product. EDGE_RANGE scales the green channel
    // back to a distance: with a reach of 2, a texel 2 away gets outline cover 0.5 and one 3 away
    // gets 0. The reach has to stay within EDGE_RANGE - 0.5, or texels with green at 0 would be
    // outlined too.
    const std::string fragment = "#define SHAPE " + std::to_string(shape) +
                                 "\n#define ATLAS_SIZE " + std::to_string(FontAtlas::kAtlasSize) +
                                 ".0\n#define EDGE_RANGE " + std::to_string(FontAtlas::kEdgeRange) +
                                 "\n" + (ring ? "#define RING_OUTLINE\n" : "") + kFragment;
    // Every program shares kVertex and its fixed attribute locations, so one vertex layout fits
    // them all.
    return shader.Build(kVertex, fragment.c_str(), dialect, error);
}

}  // namespace platform
