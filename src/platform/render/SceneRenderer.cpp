/*
 * Draws a gathered SceneDrawList with OpenGL in a fixed order: clear, opaque meshes, sky, shadows,
 * see-through meshes, particles, and the stretch over the window if the pass went to the scaled
 * target. Init must have succeeded before Draw. UploadInstances culls, packs the instances of all
 * mesh passes into one buffer and notes batches, runs of one mesh and one program, which
 * DrawBatches replays. The passes inherit depth, culling and blending state from one another, so
 * moving one means checking what it is handed.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/render/GlLoader.h"
#include "platform/render/GlMemory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMeshes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderView.h"
#include "platform/render/SceneShaders.h"
#include "platform/render/ViewCover.h"

namespace platform {
namespace {

// Grows `buffer` (bound to GL_ARRAY_BUFFER) to hold `bytes` and uploads them.
void Upload(unsigned buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    // Stays bound on return: DrawParticles sets its attribute pointers right after and relies on
    // it.
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        const std::size_t before = capacity;
        // At least doubling keeps reallocation rare: a capacity of 1000 asked for 1100 becomes
        // 2000, asked for 5000 becomes 5000. The new storage starts empty, which loses nothing, as
        // the caller uploads its whole data each time.
        capacity = std::max(bytes, capacity * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        GlMemory::Resize(static_cast<std::int64_t>(before), static_cast<std::int64_t>(capacity));
    }
    if (bytes > 0)
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// The pattern program that draws an instance.
int PatternOf(const MeshInstance& instance) {
    // The pattern travels as a float, so it is rounded to the nearest whole number; the clamp
    // keeps it usable as an offset into the program table.
    return std::clamp(static_cast<int>(instance.pattern.x + 0.5f), 0, 4);
}

// These numbers go to the shaders as uFogMode and have to agree with them; 0 stands for no fog.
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

// Gives back the bytes that Upload reported for the two growing buffers. Names still 0, as after
// an Init that stopped early, are skipped.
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
    // Below kAtVertex the index is the pattern itself; from there on it is kAtVertex plus the
    // pattern, except that kEveryPattern gets -1. UploadInstances picks programs by the same
    // numbering, so the two must change together.
    for (int p = 0; p < kProgramCount; ++p) {
        const bool atVertex = p >= kAtVertex;
        const int pattern = p == kEveryPattern ? -1 : atVertex ? p - kAtVertex : p;
        const std::string defines = "#define PATTERN " + std::to_string(pattern) +
                                    "\n#define AT_VERTEX " + (atVertex ? "1" : "0") + "\n";
        const std::string vertex = defines + SceneShaders::kSceneVertex;
        const char* const body = !atVertex      ? SceneShaders::kSceneFragment
                                 : pattern == 0 ? SceneShaders::kPlainFragment
                                                : SceneShaders::kPatternFragment;
        const std::string fragment = defines + body;
        GlShader& shader = sceneShaders_[static_cast<std::size_t>(p)];
        if (!shader.Build(vertex.c_str(), fragment.c_str(), dialect, error))
            return false;
        scene_[static_cast<std::size_t>(p)] = FindUniforms(shader);
    }
    // Shadows share the scene's vertex shader, and with it the instance layout and the uniforms
    // that SetSceneUniforms fills.
    const std::string plainVertex =
        std::string("#define PATTERN 0\n#define AT_VERTEX 0\n") + SceneShaders::kSceneVertex;
    if (!shadowShader_.Build(plainVertex.c_str(), SceneShaders::kShadowFragment, dialect, error) ||
        !skyShader_.Build(SceneShaders::kSkyVertex, SceneShaders::kSkyFragment, dialect, error) ||
        !particleShader_.Build(SceneShaders::kParticleVertex, SceneShaders::kParticleFragment,
                               dialect, error)) {
        return false;
    }
    windowHasDepth_ = GlLoader::WindowHasDepth();
    if (!target_.Init(dialect, error))
        return false;
    shadow_ = FindUniforms(shadowShader_);
    sky_ = {skyShader_.Uniform("uInverseViewProjection"), skyShader_.Uniform("uTop"),
            skyShader_.Uniform("uHorizon")};
    particle_ = {particleShader_.Uniform("uView"), particleShader_.Uniform("uProjection")};

    // The slots are the mesh indices of the draw list: the MeshKind values, then the disc, then
    // the coarse shapes that MeshAtSize switches to.
    meshes_[static_cast<int>(MeshKind::Box)].Upload(PrimitiveMeshes::Box());
    meshes_[static_cast<int>(MeshKind::Cylinder)].Upload(PrimitiveMeshes::Cylinder());
    meshes_[static_cast<int>(MeshKind::Sphere)].Upload(PrimitiveMeshes::Sphere());
    meshes_[static_cast<int>(MeshKind::Capsule)].Upload(PrimitiveMeshes::Capsule());
    meshes_[static_cast<int>(MeshKind::Plane)].Upload(PrimitiveMeshes::Plane());
    meshes_[SceneDrawList::kDisc].Upload(PrimitiveMeshes::Disc());
    meshes_[SceneDrawList::kCoarseCylinder].Upload(PrimitiveMeshes::Cylinder(10));
    meshes_[SceneDrawList::kCoarseSphere].Upload(PrimitiveMeshes::Sphere(12, 8));
    meshes_[SceneDrawList::kCoarseCapsule].Upload(PrimitiveMeshes::Capsule(12, 4));

    // Gets no storage here: its capacity starts too small for the first instances, so Upload
    // allocates then.
    gl::GenBuffers(1, &instanceBuffer_);
    // A core profile draws nothing without a vertex array bound, even when the shader reads no
    // attributes, as for the sky.
    gl::GenVertexArrays(1, &emptyVao_);

    // Four corners in triangle-strip order, of a square one unit across around its middle.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    gl::GenVertexArrays(1, &particleVao_);
    gl::BindVertexArray(particleVao_);
    gl::GenBuffers(1, &cornerBuffer_);
    gl::BindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // Attribute 0, the corners, is recorded in the vertex array now; the per-particle attributes
    // follow in DrawParticles, once this buffer has data.
    gl::GenBuffers(1, &particleBuffer_);
    gl::BindVertexArray(0);
    return true;
}

void SceneRenderer::Draw(const SceneDrawList& list, const RenderView& view,
                         const RenderSettings& settings, int width, int height) {
    const float scale = std::clamp(options_.renderScale, 0.25f, 1.0f);
    // A 1280 by 720 window at 0.75 gives 960 by 540. The floor of 1 keeps the target from being
    // empty when the window has no size.
    const int targetWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int targetHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    // A window without a depth buffer gets the 3D pass through the framebuffer that has one.
    const bool scaled = (targetWidth < width || targetHeight < height || !windowHasDepth_) &&
                        target_.Bind(targetWidth, targetHeight);
    // Also reached when the driver refuses the target: the pass then goes straight to the window
    // at full size. Bind has set the viewport in the other case.
    if (!scaled)
        gl::Viewport(0, 0, width, height);
    // A clear obeys the depth mask, so with it off the old depth would stay.
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(settings.sky.horizonColor.x, settings.sky.horizonColor.y,
                   settings.sky.horizonColor.z, 1.0f);
    if (options_.timePasses) {
        // Waits for work issued earlier, so that it is not charged to the clear.
        gl::Finish();
        passStart_ = std::chrono::steady_clock::now();
    }
    // The colour is cleared even where the floor covers every pixel: a software rasteriser
    // writes the cleared tiles while they are in its cache, which makes the frame cheaper in
    // all, and a tiled GPU would otherwise load each tile's old colour from memory.
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EndPass(Pass::Clear);

    // Comes before the mesh passes, as it makes the batches and the plain count they read.
    UploadInstances(list, view);
    gl::Enable(GL_DEPTH_TEST);
    // Equal depth must pass: the sky at the far plane has the very depth the buffer was cleared
    // to.
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    // The view mirrors the engine's left-handed world, which turns outward faces clockwise.
    gl::FrontFace(GL_CW);
    gl::Disable(GL_BLEND);
    // The batches before plainBatchCount_ are drawn first. Without patternedLast the count covers
    // the whole list, and the patterned pass is empty.
    const std::span<const Batch> opaque(opaqueBatches_);
    DrawBatches(opaque.first(plainBatchCount_), view, settings);
    EndPass(Pass::Plain);
    DrawBatches(opaque.subspan(plainBatchCount_), view, settings);
    EndPass(Pass::Patterned);

    // The sky sits at the far plane: the depth test leaves it only the pixels nothing covers.
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    skyDrawn_ = !(options_.skipHiddenSky && SkyHidden(list, view));
    if (skyDrawn_)
        DrawSky(view, settings);
    EndPass(Pass::Sky);

    gl::Enable(GL_CULL_FACE);
    // The depth mask is still off from the sky, so what follows is hidden by opaque meshes but
    // does not hide other see-through things; these blend in list order, without sorting.
    gl::Enable(GL_BLEND);
    // Colour blends over; the frame's alpha stays opaque.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // Pulls the discs slightly towards the eye in depth, on top of the lift they got when
    // gathered, so that they win over the floor they lie on.
    gl::PolygonOffset(-1.0f, -1.0f);
    DrawBatches(shadowBatches_, view, settings, true);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    EndPass(Pass::Shadows);
    DrawBatches(transparentBatches_, view, settings);
    EndPass(Pass::Transparent);

    DrawParticles(list, view);
    EndPass(Pass::Particles);

    // Puts the state back before the stretch and for whatever draws next.
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    if (scaled)
        target_.Stretch(width, height);
    EndPass(Pass::Stretch);
}

const char* SceneRenderer::PassName(Pass pass) {
    // Indexed by the Pass value, so the names must keep the order of that enum.
    static constexpr const char* kNames[kPassCount] = {
        "clear", "plain", "patterned", "sky", "shadows", "transparent", "particles", "stretch"};
    return kNames[static_cast<int>(pass)];
}

// Charges a pass with the time since the previous mark and sets a new mark, so the passes add up
// to the frame without gaps. Finish makes the processor wait for the drawing to be done, which is
// why nothing happens here unless timing is on.
void SceneRenderer::EndPass(Pass pass) {
    if (!options_.timePasses)
        return;
    gl::Finish();
    const auto now = std::chrono::steady_clock::now();
    passTimes_[static_cast<std::size_t>(pass)] =
        std::chrono::duration<double, std::milli>(now - passStart_).count();
    passStart_ = now;
}

void SceneRenderer::DrawSky(const RenderView& view, const RenderSettings& settings) {
    skyShader_.Use();
    const Mat4 inverse = glm::inverse(view.viewProjection());
    gl::UniformMatrix4fv(sky_.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    const Vec4 top = settings.sky.topColor, horizon = settings.sky.horizonColor;
    gl::Uniform4f(sky_.top, top.x, top.y, top.z, top.w);
    gl::Uniform4f(sky_.horizon, horizon.x, horizon.y, horizon.z, horizon.w);
    gl::BindVertexArray(emptyVao_);
    // No vertex data is read: the vertex shader makes the three corners on its own.
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
}

// Looks for one opaque box that covers the far plane by itself. Boxes that cover it only together
// are not noticed, which costs a needless sky but no wrong pixels.
bool SceneRenderer::SkyHidden(const SceneDrawList& list, const RenderView& view) const {
    const Mat4 inverse = glm::inverse(view.viewProjection());
    for (const MeshInstance& box : list.opaque(static_cast<int>(MeshKind::Box))) {
        if (ViewCover::BoxHidesFarPlane(box.model, inverse))
            return true;
    }
    return false;
}

void SceneRenderer::UploadInstances(const SceneDrawList& list, const RenderView& view) {
    // The view's six planes, pointing inwards, each scaled to a unit normal.
    const Mat4& m = view.viewProjection();
    std::array<Vec4, 6> planes;
    for (int axis = 0; axis < 3; ++axis) {
        // glm indexes by column first, so this gathers a row. A point is in view along an axis
        // when its clip coordinate lies between -w and w, that is when w + x and w - x are both at
        // least 0: hence the sum and the difference.
        const Vec4 row(m[0][axis], m[1][axis], m[2][axis], m[3][axis]);
        const Vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[static_cast<std::size_t>(2 * axis)] = w + row;
        planes[static_cast<std::size_t>(2 * axis + 1)] = w - row;
    }
    // With a unit normal the dot product below is a distance in world units, which can be compared
    // with a radius.
    for (Vec4& p : planes)
        p /= std::max(glm::length(Vec3(p)), 1e-6f);
    auto seen = [&](const MeshInstance& item, int mesh) {
        if (!options_.cullOutsideView)
            return true;
        const Mat4& model = item.model;
        // The longest axis decides, as the sphere has to hold a stretched mesh: a box scaled (1,
        // 4, 1) gets a radius of about 3.46.
        const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                      glm::length(Vec3(model[2]))});
        const float radius = SceneDrawList::BoundingRadius(mesh) * scale;
        const Vec3 center(model[3]);
        for (const Vec4& p : planes) {
            // Dropped once the whole sphere lies beyond a single plane. One outside near a corner
            // of the view can pass all six tests and is drawn for nothing.
            if (glm::dot(Vec3(p), center) + p.w < -radius)
                return false;
        }
        return true;
    };
    staging_.clear();
    opaqueBatches_.clear();
    shadowBatches_.clear();
    transparentBatches_.clear();
    // Runs of one mesh and one program, in the list's order; `only` keeps one pattern's (-1: all).
    auto add = [&](std::vector<Batch>& batches, int mesh, const std::vector<MeshInstance>& items,
                   int only) {
        for (const MeshInstance& item : items) {
            const int pattern = PatternOf(item);
            if ((only >= 0 && pattern != only) || !seen(item, mesh))
                continue;
            const int program = !options_.programPerPattern ? kEveryPattern
                                : options_.workAtVertex     ? kAtVertex + pattern
                                                            : pattern;
            // The place in the shared buffer, counted across the opaque, shadow and transparent
            // lists alike.
            const int at = static_cast<int>(staging_.size());
            // A run must be one block of the buffer, as BindInstances knows just its start. With a
            // program per pattern, boxes of patterns 0, 0 and 2 at the start give a run of two
            // from 0 and a run of one from 2.
            if (batches.empty() || batches.back().mesh != mesh ||
                batches.back().program != program ||
                batches.back().first + batches.back().count != at) {
                batches.push_back(Batch{mesh, at, 0, program});
            }
            ++batches.back().count;
            staging_.push_back(item);
        }
    };
    if (options_.patternedLast) {
        // Pattern 0 goes first over all meshes, so the patterned ones are drawn against its depth
        // and skip the pixels it hides. Grouping by pattern also keeps program changes few.
        for (int p = 0; p < kPatternCount; ++p) {
            for (int m = 0; m < SceneDrawList::kMeshCount; ++m)
                add(opaqueBatches_, m, list.opaque(m), p);
            if (p == 0)
                plainBatchCount_ = opaqueBatches_.size();
        }
    } else {
        for (int m = 0; m < SceneDrawList::kMeshCount; ++m)
            add(opaqueBatches_, m, list.opaque(m), -1);
        plainBatchCount_ = opaqueBatches_.size();
    }
    // The program noted in these batches is not used: DrawBatches draws shadows with their own
    // shader.
    add(shadowBatches_, SceneDrawList::kDisc, list.shadows(), -1);
    for (int m = 0; m < SceneDrawList::kMeshCount; ++m)
        add(transparentBatches_, m, list.transparent(m), -1);
    // A single upload after the last list, so that the batches' positions hold for the whole
    // frame.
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
    // Uniforms are written to the program in use, so this has to come first.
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

void SceneRenderer::DrawBatches(std::span<const Batch> batches, const RenderView& view,
                                const RenderSettings& settings, bool shadows) const {
    if (batches.empty())
        return;
    if (shadows)
        SetSceneUniforms(shadowShader_, shadow_, view, settings);
    // No program has this index, so the first batch sets its uniforms; later ones do so only when
    // the program changes.
    int current = -1;
    for (const Batch& b : batches) {
        if (!shadows && b.program != current) {
            current = b.program;
            const auto index = static_cast<std::size_t>(current);
            SetSceneUniforms(sceneShaders_[index], scene_[index], view, settings);
        }
        BindInstances(b);
        meshes_[b.mesh].DrawInstanced(b.count);
    }
}

void SceneRenderer::BindInstances(const Batch& b) const {
    constexpr GLsizei stride = sizeof(MeshInstance);
    // The mesh is bound first because the pointers set below are recorded in the vertex array that
    // is bound.
    meshes_[b.mesh].Bind();
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The run's start goes into the pointers, as neither OpenGL 3.3 nor ES 3.0 can start a draw at
    // a given instance. An instance is seven Vec4, 112 bytes, so a run from 3 begins at byte 336.
    const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(MeshInstance);
    // MeshInstance's fields must keep their order and stay free of gaps for these offsets to fit.
    for (int i = 0; i < 7; ++i) {
        // Attributes 2..5: the model matrix's columns, then the two colours and the pattern.
        const std::size_t offset = base + static_cast<std::size_t>(i) * sizeof(Vec4);
        gl::EnableVertexAttribArray(2 + i);
        gl::VertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(offset));
        // Moves on once per instance instead of once per vertex.
        gl::VertexAttribDivisor(2 + i, 1);
    }
}

void SceneRenderer::DrawParticles(const SceneDrawList& list, const RenderView& view) {
    const auto& particles = list.particles();
    if (particles.empty())
        return;
    // The billboards are flat squares, so no side of theirs is dropped.
    gl::Disable(GL_CULL_FACE);
    particleShader_.Use();
    gl::UniformMatrix4fv(particle_.view, 1, GL_FALSE, glm::value_ptr(view.view()));
    gl::UniformMatrix4fv(particle_.projection, 1, GL_FALSE, glm::value_ptr(view.projection()));
    gl::BindVertexArray(particleVao_);
    Upload(particleBuffer_, particleCapacity_, particles.data(),
           particles.size() * sizeof(ParticleInstance));
    constexpr GLsizei stride = sizeof(ParticleInstance);
    gl::EnableVertexAttribArray(1);
    // Four floats from center on: its three and then size, which must directly follow it in
    // ParticleInstance.
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ParticleInstance, center)));
    gl::VertexAttribDivisor(1, 1);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ParticleInstance, color)));
    gl::VertexAttribDivisor(2, 1);
    // The four corners are drawn once per particle.
    gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
}

}  // namespace platform
