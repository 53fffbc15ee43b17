#pragma once
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/render/GlProgram.h"
#include "platform/ui/Font.h"

class Canvas;
class GlTextureCache;
class Node;

// Draws the canvases over the view: each canvas's widgets in hierarchy order
// (parents under children), canvases by sort order.
class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(std::string& error);
    void Draw(const glm::vec2& screen, GlTextureCache& textures);
    size_t LastVertexCount() const { return m_vertices.size(); }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Batch {
        GLuint texture;
        int mode;
        GLint first;
        GLsizei count;
    };
    void DrawNode(const Node& node, const glm::vec2& screen, GlTextureCache& textures);
    void AddQuad(const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin, const glm::vec2& uvMax,
                 const glm::vec4& color, GLuint texture, int mode);

    GlProgram m_program;
    GLint m_screenLoc = -1, m_textureLoc = -1, m_modeLoc = -1;
    GLuint m_vao = 0, m_vbo = 0;
    size_t m_capacity = 0;
    GLuint m_fontTexture = 0;
    std::shared_ptr<Font> m_font;
    std::vector<Vertex> m_vertices;
    std::vector<Batch> m_batches;
    std::vector<Canvas*> m_canvases;
    std::vector<Font::Quad> m_glyphs;
};
