#pragma once
#include <string>
#include <string_view>

#include "platform/render/GlApi.h"

// A linked vertex and fragment shader pair.
class GlProgram {
public:
    // The shaders are written in GLSL 3.30 core. An OpenGL ES 3.0 context
    // (WebGL 2) compiles the same text under its own version line with high
    // precision, as the desktop has; the dialect is the current context's,
    // read once at the first build.
    enum class Dialect { Core330, Es300 };
    static Dialect CurrentDialect();
    static std::string ForDialect(std::string_view source, Dialect dialect);

    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (and the compiler's message in Error()) when it does not build.
    bool Build(const char* vertexSource, const char* fragmentSource, const std::string& name);
    const std::string& Error() const { return m_error; }
    GLuint Id() const { return m_id; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(m_id, name); }
    void Use() const { glUseProgram(m_id); }

private:
    GLuint m_id = 0;
    std::string m_error;
};
