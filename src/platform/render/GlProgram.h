#pragma once
#include <string>

#include <epoxy/gl.h>

// A linked vertex and fragment shader pair.
class GlProgram {
public:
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
