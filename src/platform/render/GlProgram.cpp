/*
 * Compiles and links a shader pair from one GLSL text for desktop GL or OpenGL ES. Build adapts
 * both sources to the context's dialect, compiles them in turn and links them, stopping at the
 * first failure with the driver's log in m_error. The program belongs to the object, whose
 * destructor deletes it.
 */
#include "platform/render/GlProgram.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::string_view CoreVersion = "#version 330 core";
constexpr std::string_view EsHeader = "#version 300 es\nprecision highp float;\nprecision highp int;";

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so an empty log still reads as a string.
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::Dialect GlProgram::CurrentDialect() {
    // Needs a current context on the first call; the answer then holds for the whole run.
    static const Dialect dialect = [] {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return version && std::strncmp(version, "OpenGL ES", 9) == 0 ? Dialect::Es300 : Dialect::Core330;
    }();
    return dialect;
}

std::string GlProgram::ForDialect(std::string_view source, Dialect dialect) {
    // A source that does not begin with exactly this version line passes through unchanged, even
    // on ES.
    if (dialect == Dialect::Core330 || !source.starts_with(CoreVersion)) return std::string(source);
    return std::string(EsHeader) + std::string(source.substr(CoreVersion.size()));
}

GlProgram::~GlProgram() {
    if (m_id) glDeleteProgram(m_id);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, const std::string& name) {
    std::string err;
    const Dialect dialect = CurrentDialect();
    const std::string vertex = ForDialect(vertexSource, dialect), fragment = ForDialect(fragmentSource, dialect);
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex.c_str(), err);
    if (!vs) {
        m_error = name + " vertex shader: " + err;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment.c_str(), err);
    if (!fs) {
        glDeleteShader(vs);
        m_error = name + " fragment shader: " + err;
        return false;
    }
    m_id = glCreateProgram();
    glAttachShader(m_id, vs);
    glAttachShader(m_id, fs);
    glLinkProgram(m_id);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(m_id, sizeof log, nullptr, log);
        m_error = name + " link: " + log;
        return false;
    }
    return true;
}
