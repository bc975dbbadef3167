/*
 * Turns a vertex and a fragment source into one linked program. Build compiles both stages, links
 * them and replaces the held program only after linking succeeds, so a failed rebuild leaves the
 * earlier program in use.
 */
#include "platform/render/GlShader.h"

#include "platform/render/GlLoader.h"

namespace platform {
namespace {

// Returns 0 on failure, with the shader already deleted and the log in `error`; otherwise the
// caller must delete the shader.
unsigned Compile(GLenum kind, const char* preamble, const char* body, std::string& error) {
    const GLuint shader = gl::CreateShader(kind);
    // GL joins the two strings into one source. The preamble goes first because #version must
    // stand before any other code.
    const char* sources[] = {preamble, body};
    gl::ShaderSource(shader, 2, sources, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlShader::~GlShader() {
    if (program_ != 0)
        gl::DeleteProgram(program_);
}

const char* GlShader::Preamble(GlDialect dialect) {
    return dialect == GlDialect::Es300
               ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
               : "#version 330 core\n";
}

bool GlShader::Build(const char* vertex, const char* fragment, GlDialect dialect,
                     std::string& error) {
    const char* preamble = Preamble(dialect);
    const unsigned vs = Compile(GL_VERTEX_SHADER, preamble, vertex, error);
    if (vs == 0)
        return false;
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, preamble, fragment, error);
    if (fs == 0) {
        gl::DeleteShader(vs);
        return false;
    }
    const GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    // An attached shader lives on until its program is deleted, so releasing both here covers the
    // failed and the successful link alike.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        gl::DeleteProgram(program);
        return false;
    }
    // Uniform locations belong to the program being deleted here, so callers look them up again
    // after a rebuild.
    if (program_ != 0)
        gl::DeleteProgram(program_);
    program_ = program;
    return true;
}

void GlShader::Use() const {
    gl::UseProgram(program_);
}

int GlShader::Uniform(const char* name) const {
    return gl::GetUniformLocation(program_, name);
}

}  // namespace platform
