/*
 * Defines the OpenGL function pointers, fills them through the window's lookup and checks the
 * window's framebuffer for depth. The pointers start null, so Load must succeed before
 * WindowHasDepth or other GL calls.
 */
#include "platform/render/GlLoader.h"

namespace platform {

namespace gl {
#define GF_GL_DEFINE(type, name) type name = nullptr;
GF_GL_FUNCTIONS(GF_GL_DEFINE)
#undef GF_GL_DEFINE
}  // namespace gl

bool GlLoader::Load(Lookup lookup, std::string& error) {
#define GF_GL_LOAD(type, name)                                \
    gl::name = reinterpret_cast<type>(lookup("gl" #name));    \
    if (gl::name == nullptr) {                                \
        error = "the OpenGL function gl" #name " is missing"; \
        return false;                                         \
    }
    GF_GL_FUNCTIONS(GF_GL_LOAD)
#undef GF_GL_LOAD
    return true;
}

bool GlLoader::WindowHasDepth() {
    GLint framebuffer = 0;
    // The query below needs framebuffer 0 bound, so the current draw binding is saved here and
    // bound again afterwards.
    gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint type = GL_NONE;
    gl::GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                            GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    return type != GL_NONE;
}

}  // namespace platform
