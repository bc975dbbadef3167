#include "platform/render/SceneShaders.h"

namespace platform {

// Lighting and fog are worked out per vertex (the primitives are flat-faced or finely divided),
// which keeps the per-pixel work small for software rendering on phones' resolutions. With
// AT_VERTEX 1 the vertex stage also hands the fog colour on as a flat value (llvmpipe reads a
// uniform in the fragment stage at a cost of about two milliseconds over a phone's screen, a flat
// input for nothing) and feeds kPlainFragment, or kPatternFragment for a pattern (PATTERN > 0),
// with what they interpolate packed into one vector.
const char* const SceneShaders::kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aColor2;
layout(location = 8) in vec4 aPattern;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uLightDir;
uniform int uFogMode;
uniform vec3 uFogParams;
#if AT_VERTEX
uniform vec3 uFogColor;
flat out vec3 vFogColor;
#endif
#if AT_VERTEX && PATTERN > 0
out vec3 vPatternFog;
flat out vec4 vBase;
flat out vec3 vLine;
flat out vec2 vLineWidth;
#elif AT_VERTEX
out vec3 vHeightLightFog;
flat out vec4 vColor;
flat out vec4 vColor2;
#else
out vec3 vLocal;
out vec3 vWorld;
out float vLight;
out float vFog;
flat out vec4 vColor;
flat out vec4 vColor2;
flat out vec4 vPattern;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 worldPosition = model * vec4(aPosition, 1.0);
    vec4 viewPosition = uView * worldPosition;
    vec3 n = normalize(mat3(model) * aNormal);
    float light = 0.38 + 0.17 * (0.5 + 0.5 * n.y) + 0.55 * max(dot(n, uLightDir), 0.0);
    float distance = length(viewPosition.xyz);
    float fog = 0.0;
    if (uFogMode == 1) {
        fog = (distance - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001);
    } else if (uFogMode == 2) {
        fog = 1.0 - exp(-uFogParams.z * distance);
    } else if (uFogMode == 3) {
        float d = uFogParams.z * distance;
        fog = 1.0 - exp(-d * d);
    }
#if AT_VERTEX
    vFogColor = uFogColor;
#endif
#if AT_VERTEX && PATTERN > 0
    // Where the vertex is in the pattern's plane, in sizes: the plane is flat in the world, so
    // interpolating it is exact.
    vec3 p = worldPosition.xyz * aPattern.y;
#if PATTERN == 2
    vPatternFog.xy = vec2(p.x, p.z * 2.0);
    vLineWidth = aPattern.z * vec2(0.5, 2.0);
#elif PATTERN == 4
    vPatternFog.xy = vec2(p.x + p.z, p.y);
    vLineWidth = vec2(aPattern.z);
#else
    vPatternFog.xy = p.xz;
    vLineWidth = vec2(aPattern.z);
#endif
    vPatternFog.z = clamp(fog, 0.0, 1.0);
    // The surfaces patterns are laid on are flat-faced: one light for each face.
    vBase = vec4(aColor.rgb * light, aColor.a);
    vLine = aColor2.rgb * light;
#elif AT_VERTEX
    vHeightLightFog = vec3(aPosition.y, light, clamp(fog, 0.0, 1.0));
    vColor = aColor;
    vColor2 = aColor2;
#else
    vLight = light;
    vFog = clamp(fog, 0.0, 1.0);
    vLocal = aPosition;
    vWorld = worldPosition.xyz;
    vColor = aColor;
    vColor2 = aColor2;
    vPattern = aPattern;
#endif
    gl_Position = uProjection * viewPosition;
}
)";

// A patterned surface mixes its two colours by where the pixel is in the world; seams are
// smoothed over a pixel's footprint so that they do not shimmer as the camera moves. A program is
// built for each pattern (PATTERN 1..4) and one for plain surfaces (PATTERN 0), so that a pixel
// runs only the work of its own surface; PATTERN -1 picks by the instance's pattern, as one
// program for every surface.
const char* const SceneShaders::kSceneFragment = R"(
in vec3 vLocal;
in vec3 vWorld;
in float vLight;
in float vFog;
flat in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vPattern;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
float seam(vec2 p, vec2 line) {
    vec2 f = fract(p);
    vec2 d = min(f, 1.0 - f);
    vec2 w = max(fwidth(p), 1e-5);
    // A straight ramp across the footprint: to the eye the same edge as a smoothstep's, for
    // fewer operations on every floor pixel.
    vec2 s = clamp((line + w - d) / (2.0 * w), 0.0, 1.0);
    return max(s.x, s.y);
}
vec4 patterned(int pattern) {
    float line = vPattern.z;
    vec3 p = vWorld * vPattern.y;
    vec3 shade = vColor.rgb;
    float t;
    if (pattern == 1) {
        vec2 cell = floor(p.xz);
        shade *= mod(cell.x + cell.y, 2.0) > 0.5 ? 0.93 : 1.0;
        t = seam(p.xz, vec2(line));
    } else if (pattern == 2) {
        vec2 q = vec2(p.x, p.z * 2.0);
        q.x += mod(floor(q.y), 2.0) * 0.5;
        shade *= 0.94 + 0.06 * fract(sin(dot(floor(q), vec2(12.9898, 78.233))) * 43758.5453);
        t = seam(q, vec2(line * 0.5, line * 2.0));
    } else if (pattern == 3) {
        // The squares box-filtered over the pixel's footprint: edges without stairs.
        vec2 w = fwidth(p.xz) + 1e-4;
        vec2 i = 2.0 * (abs(fract((p.xz - 0.5 * w) * 0.5) - 0.5) -
                        abs(fract((p.xz + 0.5 * w) * 0.5) - 0.5)) / w;
        t = 0.5 - 0.5 * i.x * i.y;
    } else {
        t = seam(vec2(p.x + p.z, p.y), vec2(line));
    }
    return vec4(mix(shade, vColor2.rgb, t), vColor.a);
}
void main() {
#if PATTERN == 0
    vec4 base = vLocal.y > 0.0 ? vColor2 : vColor;
#elif PATTERN > 0
    vec4 base = patterned(PATTERN);
#else
    vec4 base = vLocal.y > 0.0 ? vColor2 : vColor;
    int pattern = int(vPattern.x + 0.5);
    if (pattern != 0)
        base = patterned(pattern);
#endif
    fragColor = vec4(mix(base.rgb * vLight, uFogColor, vFog), base.a);
}
)";

// A plain surface's program fed from the vertex stage: the height in the mesh (whose sign picks
// a two-tone surface's colour), the light and the fog interpolated in one vector.
const char* const SceneShaders::kPlainFragment = R"(
in vec3 vHeightLightFog;
flat in vec4 vColor;
flat in vec4 vColor2;
flat in vec3 vFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 base = vHeightLightFog.x > 0.0 ? vColor2 : vColor;
    fragColor = vec4(mix(base.rgb * vHeightLightFog.y, vFogColor, vHeightLightFog.z), base.a);
}
)";

// A pattern program as the pixels of floors and walls run it, with the least work a pixel: the
// vertex stage has put the pixel's place in the pattern and its fog in one interpolated vector,
// lit the two colours and handed on the fog colour, so that a pixel works out only the pattern,
// its seams over the pixel's footprint and the fog. Software rasterisers spend most of the frame
// here: every operation counts on the two million pixels of a phone's screen.
const char* const SceneShaders::kPatternFragment = R"(
in vec3 vPatternFog;
flat in vec4 vBase;
flat in vec3 vLine;
flat in vec2 vLineWidth;
flat in vec3 vFogColor;
layout(location = 0) out vec4 fragColor;
// How much of the pixel the seams at whole numbers cover: a straight ramp across its footprint,
// (line + w - d) / 2w for the nearer seam, written with one reciprocal and one clamp.
float seam(vec2 p, vec2 line) {
    vec2 f = fract(p);
    vec2 d = min(f, 1.0 - f);
    vec2 s = (line - d) * (0.5 / max(fwidth(p), 1e-5));
    return clamp(max(s.x, s.y) + 0.5, 0.0, 1.0);
}
void main() {
    vec2 p = vPatternFog.xy;
    vec3 shade = vBase.rgb;
#if PATTERN == 1
    vec2 cell = floor(p);
    shade *= mod(cell.x + cell.y, 2.0) > 0.5 ? 0.93 : 1.0;
    float t = seam(p, vLineWidth);
#elif PATTERN == 2
    p.x += mod(floor(p.y), 2.0) * 0.5;
    shade *= 0.94 + 0.06 * fract(sin(dot(floor(p), vec2(12.9898, 78.233))) * 43758.5453);
    float t = seam(p, vLineWidth);
#elif PATTERN == 3
    vec2 w = fwidth(p) + 1e-4;
    vec2 i = 2.0 * (abs(fract((p - 0.5 * w) * 0.5) - 0.5) -
                    abs(fract((p + 0.5 * w) * 0.5) - 0.5)) / w;
    float t = 0.5 - 0.5 * i.x * i.y;
#else
    float t = seam(p, vLineWidth);
#endif
    fragColor = vec4(mix(mix(shade, vLine, t), vFogColor, vPatternFog.z), vBase.a);
}
)";

// Blob shadows: the disc fades out towards its rim.
const char* const SceneShaders::kShadowFragment = R"(
in vec3 vLocal;
in vec3 vWorld;
in float vLight;
in float vFog;
flat in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vPattern;
layout(location = 0) out vec4 fragColor;
void main() {
    float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, length(vLocal.xz) * 2.0));
    fragColor = vec4(vColor.rgb, alpha);
}
)";

// One triangle over the whole screen; the view ray is interpolated and normalised per pixel.
const char* const SceneShaders::kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const SceneShaders::kSkyFragment = R"(
in vec3 vRay;
uniform vec4 uTop;
uniform vec4 uHorizon;
layout(location = 0) out vec4 fragColor;
void main() {
    float y = normalize(vRay).y;
    vec3 rgb = y >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, smoothstep(0.0, 0.65, y))
                        : uHorizon.rgb * mix(1.0, 0.9, smoothstep(0.0, -0.3, y));
    fragColor = vec4(rgb, 1.0);
}
)";

const char* const SceneShaders::kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec4 viewPosition = uView * vec4(aCenterSize.xyz, 1.0);
    viewPosition.xy += aCorner * aCenterSize.w;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uProjection * viewPosition;
}
)";

const char* const SceneShaders::kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float alpha = vColor.w * (1.0 - smoothstep(0.3, 0.5, length(vCorner)));
    if (alpha < 0.01) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace platform
