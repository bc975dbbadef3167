#include "platform/render/SceneRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlLoader.h"
#include "platform/render/GlMemory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMeshes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderView.h"

namespace platform {
namespace {

// Lighting and fog are worked out per vertex (the primitives are flat-faced or finely divided),
// which keeps the per-pixel work small for software rendering on phones' resolutions.
const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aColor2;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uLightDir;
uniform int uFogMode;
uniform vec3 uFogParams;
out vec3 vLocal;
out float vLight;
out float vFog;
flat out vec4 vColor;
flat out vec4 vColor2;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 viewPosition = uView * (model * vec4(aPosition, 1.0));
    vec3 n = normalize(mat3(model) * aNormal);
    vLight = 0.38 + 0.17 * (0.5 + 0.5 * n.y) + 0.55 * max(dot(n, uLightDir), 0.0);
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
    vFog = clamp(fog, 0.0, 1.0);
    vLocal = aPosition;
    vColor = aColor;
    vColor2 = aColor2;
    gl_Position = uProjection * viewPosition;
}
)";

const char* kSceneFragment = R"(
in vec3 vLocal;
in float vLight;
in float vFog;
flat in vec4 vColor;
flat in vec4 vColor2;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 base = vLocal.y > 0.0 ? vColor2 : vColor;
    fragColor = vec4(mix(base.rgb * vLight, uFogColor, vFog), base.a);
}
)";

// Blob shadows: the disc fades out towards its rim.
const char* kShadowFragment = R"(
in vec3 vLocal;
in float vLight;
in float vFog;
flat in vec4 vColor;
flat in vec4 vColor2;
layout(location = 0) out vec4 fragColor;
void main() {
    float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, length(vLocal.xz) * 2.0));
    fragColor = vec4(vColor.rgb, alpha);
}
)";

// One triangle over the whole screen; the view ray is interpolated and normalised per pixel.
const char* kSkyVertex = R"(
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

const char* kSkyFragment = R"(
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

const char* kParticleVertex = R"(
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

const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float alpha = vColor.w * (1.0 - smoothstep(0.3, 0.5, length(vCorner)));
    if (alpha < 0.01) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

// Grows `buffer` (bound to GL_ARRAY_BUFFER) to hold `bytes` and uploads them.
void Upload(unsigned buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        const std::size_t before = capacity;
        capacity = std::max(bytes, capacity * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        GlMemory::Resize(static_cast<std::int64_t>(before), static_cast<std::int64_t>(capacity));
    }
    if (bytes > 0)
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

int FogModeIndex(const RenderSettings& s) {
    if (!s.fog)
        return 0;
    switch (s.fogMode) {
        case FogMode::Linear:
            return 1;
        case FogMode::Exponential:
            return 2;
        case FogMode::ExponentialSquared:
            return 3;
    }
    return 0;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    GlMemory::Resize(static_cast<std::int64_t>(instanceCapacity_ + particleCapacity_), 0);
    const unsigned buffers[] = {instanceBuffer_, cornerBuffer_, particleBuffer_};
    for (unsigned b : buffers) {
        if (b != 0)
            gl::DeleteBuffers(1, &b);
    }
    const unsigned arrays[] = {emptyVao_, particleVao_};
    for (unsigned a : arrays) {
        if (a != 0)
            gl::DeleteVertexArrays(1, &a);
    }
}

bool SceneRenderer::Init(GlDialect dialect, std::string& error) {
    if (!sceneShader_.Build(kSceneVertex, kSceneFragment, dialect, error) ||
        !shadowShader_.Build(kSceneVertex, kShadowFragment, dialect, error) ||
        !skyShader_.Build(kSkyVertex, kSkyFragment, dialect, error) ||
        !particleShader_.Build(kParticleVertex, kParticleFragment, dialect, error)) {
        return false;
    }
    scene_ = FindUniforms(sceneShader_);
    shadow_ = FindUniforms(shadowShader_);
    sky_ = {skyShader_.Uniform("uInverseViewProjection"), skyShader_.Uniform("uTop"),
            skyShader_.Uniform("uHorizon")};
    particle_ = {particleShader_.Uniform("uView"), particleShader_.Uniform("uProjection")};

    meshes_[static_cast<int>(MeshKind::Box)].Upload(PrimitiveMeshes::Box());
    meshes_[static_cast<int>(MeshKind::Cylinder)].Upload(PrimitiveMeshes::Cylinder());
    meshes_[static_cast<int>(MeshKind::Sphere)].Upload(PrimitiveMeshes::Sphere());
    meshes_[static_cast<int>(MeshKind::Capsule)].Upload(PrimitiveMeshes::Capsule());
    meshes_[static_cast<int>(MeshKind::Plane)].Upload(PrimitiveMeshes::Plane());
    meshes_[SceneDrawList::kDisc].Upload(PrimitiveMeshes::Disc());

    gl::GenBuffers(1, &instanceBuffer_);
    gl::GenVertexArrays(1, &emptyVao_);

    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    gl::GenVertexArrays(1, &particleVao_);
    gl::BindVertexArray(particleVao_);
    gl::GenBuffers(1, &cornerBuffer_);
    gl::BindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    gl::GenBuffers(1, &particleBuffer_);
    gl::BindVertexArray(0);
    return true;
}

void SceneRenderer::Draw(const SceneDrawList& list, const RenderView& view,
                         const RenderSettings& settings, int width, int height) {
    gl::Viewport(0, 0, width, height);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(settings.sky.horizonColor.x, settings.sky.horizonColor.y,
                   settings.sky.horizonColor.z, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    UploadInstances(list);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    // The view mirrors the engine's left-handed world, which turns outward faces clockwise.
    gl::FrontFace(GL_CW);
    gl::Disable(GL_BLEND);
    SetSceneUniforms(sceneShader_, scene_, view, settings);
    DrawBatches(opaqueBatches_);

    // The sky sits at the far plane: the depth test leaves it only the pixels nothing covers.
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    DrawSky(view, settings);

    gl::Enable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    // Colour blends over; the frame's alpha stays opaque.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(-1.0f, -1.0f);
    SetSceneUniforms(shadowShader_, shadow_, view, settings);
    DrawBatches(shadowBatches_);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    SetSceneUniforms(sceneShader_, scene_, view, settings);
    DrawBatches(transparentBatches_);

    DrawParticles(list, view);

    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
}

void SceneRenderer::DrawSky(const RenderView& view, const RenderSettings& settings) {
    skyShader_.Use();
    const Mat4 inverse = glm::inverse(view.viewProjection());
    gl::UniformMatrix4fv(sky_.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    const Vec4 top = settings.sky.topColor, horizon = settings.sky.horizonColor;
    gl::Uniform4f(sky_.top, top.x, top.y, top.z, top.w);
    gl::Uniform4f(sky_.horizon, horizon.x, horizon.y, horizon.z, horizon.w);
    gl::BindVertexArray(emptyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::UploadInstances(const SceneDrawList& list) {
    staging_.clear();
    opaqueBatches_.clear();
    shadowBatches_.clear();
    transparentBatches_.clear();
    auto add = [&](std::vector<Batch>& batches, int mesh, const std::vector<MeshInstance>& items) {
        if (items.empty())
            return;
        batches.push_back(
            Batch{mesh, static_cast<int>(staging_.size()), static_cast<int>(items.size())});
        staging_.insert(staging_.end(), items.begin(), items.end());
    };
    for (int m = 0; m < SceneDrawList::kMeshCount; ++m)
        add(opaqueBatches_, m, list.opaque(m));
    add(shadowBatches_, SceneDrawList::kDisc, list.shadows());
    for (int m = 0; m < SceneDrawList::kMeshCount; ++m) {
        add(transparentBatches_, m, list.transparent(m));
    }
    Upload(instanceBuffer_, instanceCapacity_, staging_.data(),
           staging_.size() * sizeof(MeshInstance));
}

SceneRenderer::SceneUniforms SceneRenderer::FindUniforms(const GlShader& shader) {
    return SceneUniforms{shader.Uniform("uView"),      shader.Uniform("uProjection"),
                         shader.Uniform("uLightDir"),  shader.Uniform("uFogMode"),
                         shader.Uniform("uFogParams"), shader.Uniform("uFogColor")};
}

void SceneRenderer::SetSceneUniforms(const GlShader& shader, const SceneUniforms& u,
                                     const RenderView& view, const RenderSettings& settings) {
    shader.Use();
    gl::UniformMatrix4fv(u.view, 1, GL_FALSE, glm::value_ptr(view.view()));
    gl::UniformMatrix4fv(u.projection, 1, GL_FALSE, glm::value_ptr(view.projection()));
    const Vec3 light = LightDirection();
    gl::Uniform3f(u.lightDir, light.x, light.y, light.z);
    gl::Uniform1i(u.fogMode, FogModeIndex(settings));
    gl::Uniform3f(u.fogParams, settings.fogStartDistance, settings.fogEndDistance,
                  settings.fogDensity);
    gl::Uniform3f(u.fogColor, settings.fogColor.x, settings.fogColor.y, settings.fogColor.z);
}

void SceneRenderer::DrawBatches(const std::vector<Batch>& batches) const {
    constexpr GLsizei stride = sizeof(MeshInstance);
    for (const Batch& b : batches) {
        const GlMesh& mesh = meshes_[b.mesh];
        mesh.Bind();
        gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(MeshInstance);
        for (int i = 0; i < 6; ++i) {
            // Attributes 2..5: the model matrix's columns, then the two colours.
            const std::size_t offset = base + static_cast<std::size_t>(i) * sizeof(Vec4);
            gl::EnableVertexAttribArray(2 + i);
            gl::VertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(offset));
            gl::VertexAttribDivisor(2 + i, 1);
        }
        mesh.DrawInstanced(b.count);
    }
}

void SceneRenderer::DrawParticles(const SceneDrawList& list, const RenderView& view) {
    const auto& particles = list.particles();
    if (particles.empty())
        return;
    gl::Disable(GL_CULL_FACE);
    particleShader_.Use();
    gl::UniformMatrix4fv(particle_.view, 1, GL_FALSE, glm::value_ptr(view.view()));
    gl::UniformMatrix4fv(particle_.projection, 1, GL_FALSE, glm::value_ptr(view.projection()));
    gl::BindVertexArray(particleVao_);
    Upload(particleBuffer_, particleCapacity_, particles.data(),
           particles.size() * sizeof(ParticleInstance));
    constexpr GLsizei stride = sizeof(ParticleInstance);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ParticleInstance, center)));
    gl::VertexAttribDivisor(1, 1);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ParticleInstance, color)));
    gl::VertexAttribDivisor(2, 1);
    gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
}

}  // namespace platform
