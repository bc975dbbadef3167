// One linked GLSL program. Sources are written in the common subset of GLSL 3.30 core and GLSL ES
// 3.00 and get the version line of the context's dialect prepended. Used by the renderers.
#pragma once

#include <string>

namespace platform {

enum class GlDialect { Core330, Es300 };

class GlShader {
  public:
    GlShader() = default;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    ~GlShader();

    // Compiles and links; false with the compiler's log in `error`.
    bool Build(const char* vertex, const char* fragment, GlDialect dialect, std::string& error);
    void Use() const;
    // The location of a uniform (-1 if the program has none of that name).
    int Uniform(const char* name) const;
    unsigned id() const { return program_; }

    // The version line (and default precision for ES) that starts every source.
    static const char* Preamble(GlDialect dialect);

  private:
    unsigned program_ = 0;
};

}  // namespace platform
