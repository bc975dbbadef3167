// The OpenGL entry points the renderer uses (the subset GL 3.3 core and GLES 3.0 share), looked up
// through the window's lookup once a context is current. Only the platform's GL classes include
// this header; it declares the function pointers as platform::gl::Name (gl::DrawArrays,
// gl::Viewport, ...).
#pragma once

#include <GL/glcorearb.h>

#include <string>

// The single list of entry points, as a macro that applies X to pairs of a pointer type and a
// function name without its gl prefix. GF_GL_DECLARE below turns a pair into a declaration; in
// GlLoader.cpp, GF_GL_DEFINE makes the variable and GF_GL_LOAD looks it up. A function added here
// therefore gets all three, and they cannot drift apart. Load fails if even one listed function is
// missing, so an entry that only one of GL 3.3 core and GLES 3.0 offers would stop the other from
// loading. Each line but the last needs its trailing backslash.
#define GF_GL_FUNCTIONS(X)                                                               \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                             \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                               \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                   \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                         \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                       \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                 \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                         \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                     \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                         \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                   \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                             \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                           \
    X(PFNGLCLEARPROC, Clear)                                                             \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                   \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                                           \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                             \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                             \
    X(PFNGLCREATESHADERPROC, CreateShader)                                               \
    X(PFNGLCULLFACEPROC, CullFace)                                                       \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                             \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                   \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                             \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                 \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                               \
    X(PFNGLDELETESYNCPROC, DeleteSync)                                                   \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                           \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                   \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                     \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                     \
    X(PFNGLDISABLEPROC, Disable)                                                         \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                   \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)                                 \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                             \
    X(PFNGLENABLEPROC, Enable)                                                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                         \
    X(PFNGLFENCESYNCPROC, FenceSync)                                                     \
    X(PFNGLFINISHPROC, Finish)                                                           \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                         \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                               \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                     \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                   \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                         \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                       \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                 \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                         \
    X(PFNGLGETERRORPROC, GetError)                                                       \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, GetFramebufferAttachmentParameteriv) \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                 \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                     \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                               \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                       \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                 \
    X(PFNGLGETSTRINGPROC, GetString)                                                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                 \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                 \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                             \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                   \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                 \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                               \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                   \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                             \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                             \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                     \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                     \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                     \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                     \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                     \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                       \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                   \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                                 \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                 \
    X(PFNGLVIEWPORTPROC, Viewport)

namespace platform::gl {

// Makes a declaration only, so that many source files can include this header while the one
// definition of each pointer stays in GlLoader.cpp. The type in a pair has to be the one belonging
// to the named function: Load casts the untyped address to it, so the compiler cannot notice a
// mismatch, and calls would then pass their arguments wrongly. The macro is undefined again right
// after its use, which keeps it from leaking into the files that include this header.
#define GF_GL_DECLARE(type, name) extern type name;
// The pair PFNGLVIEWPORTPROC, Viewport becomes an extern variable Viewport of that type, called as
// gl::Viewport(...) like an ordinary function. The expansion has to stay inside platform::gl, the
// namespace in which GlLoader.cpp defines the pointers; anywhere else the declarations would name
// variables that are defined nowhere, and linking would fail. The pointers are plain globals
// shared by the whole program, so running Load again replaces them for all callers at once.
GF_GL_FUNCTIONS(GF_GL_DECLARE)
#undef GF_GL_DECLARE

}  // namespace platform::gl

namespace platform {

// Holds no state of its own: both methods are static and work on the shared pointers in
// platform::gl. Load comes first, with a context current, because WindowHasDepth calls through
// three of those pointers. Load goes through the list in its written order and stops at the first
// null: if glDepthMask is missing, the entries up to DepthFunc are set, DepthMask is null, and the
// later ones keep the value they had, which is null on a first load. After a failure the set is
// thus only partly filled and not ready for drawing. On success `error` is left untouched.
class GlLoader {
  public:
    // Where an entry point of the current context is (SDL_GL_GetProcAddress); null if missing.
    using Lookup = void* (*)(const char* name);
    // Looks every entry point up in the current context; false with the first missing one named
    // in `error`.
    static bool Load(Lookup lookup, std::string& error);
    // Whether the window's own framebuffer has a depth buffer (the current context's).
    static bool WindowHasDepth();
};

}  // namespace platform
