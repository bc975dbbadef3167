#include "platform/render/ScaledTarget.h"

#include <cstdint>

#include "platform/render/GlLoader.h"
#include "platform/render/GlMemory.h"

namespace platform {
namespace {

// Two triangles over the whole viewport, the texture's corners on the viewport's. Drawn as a list
// of six corners, not a strip: the software rasteriser knows a rectangle by a pair of triangles.
const char* const kStretchVertex = R"(
out vec2 vUv;
const int kCorner[6] = int[6](0, 1, 2, 2, 1, 3);
void main() {
    int c = kCorner[gl_VertexID];
    vec2 p = vec2((c & 1) == 1 ? 1.0 : -1.0, (c & 2) == 2 ? 1.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uSource, vUv);
}
)";

// Four bytes of colour and four of depth a pixel.
std::int64_t BytesOf(int width, int height) {
    return std::int64_t{8} * width * height;
}

}  // namespace

ScaledTarget::~ScaledTarget() {
    Delete();
    if (emptyVao_ != 0)
        gl::DeleteVertexArrays(1, &emptyVao_);
}

bool ScaledTarget::Init(GlDialect dialect, std::string& error) {
    if (!stretch_.Build(kStretchVertex, kStretchFragment, dialect, error))
        return false;
    sourceUniform_ = stretch_.Uniform("uSource");
    dialect_ = dialect;
    gl::GenVertexArrays(1, &emptyVao_);
    return true;
}

bool ScaledTarget::Bind(int width, int height) {
    if (framebuffer_ == 0 || width != width_ || height != height_) {
        Delete();
        gl::GenFramebuffers(1, &framebuffer_);
        gl::GenTextures(1, &color_);
        gl::GenRenderbuffers(1, &depth_);
        gl::BindTexture(GL_TEXTURE_2D, color_);
        // Desktop GL picks the texture's byte order from the format named here when the internal
        // format leaves it open: the window's (BGRA) lets a software rasteriser copy rows as
        // they are. OpenGL ES 3 takes only RGBA.
        if (dialect_ == GlDialect::Es300)
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                           nullptr);
        else
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                           nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::BindTexture(GL_TEXTURE_2D, 0);
        gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
        gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Delete();
            return false;
        }
        width_ = width;
        height_ = height;
        filter_ = 0;
        GlMemory::Resize(0, BytesOf(width, height));
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, width, height);
    return true;
}

void ScaledTarget::Stretch(int width, int height) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    stretch_.Use();
    gl::Uniform1i(sourceUniform_, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, color_);
    // A whole number of window pixels to each drawn one (the same size; half the size: two by
    // two) repeats each as it is, which is exact and costs a software rasteriser less than
    // filtering; any other ratio is filtered, so that the stretched edges keep an even width.
    const bool whole = width % width_ == 0 && height % height_ == 0;
    const int filter = whole ? GL_NEAREST : GL_LINEAR;
    if (filter != filter_) {
        filter_ = filter;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    gl::BindVertexArray(emptyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 6);
    gl::BindVertexArray(0);
    gl::BindTexture(GL_TEXTURE_2D, 0);
}

void ScaledTarget::Delete() {
    if (framebuffer_ == 0)
        return;
    GlMemory::Resize(BytesOf(width_, height_), 0);
    gl::DeleteFramebuffers(1, &framebuffer_);
    gl::DeleteTextures(1, &color_);
    gl::DeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

}  // namespace platform
