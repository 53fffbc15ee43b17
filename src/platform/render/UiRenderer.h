#pragma once
#include <memory>
#include <vector>

#include "platform/render/GlApi.h"
#include <glm/glm.hpp>

#include "platform/render/GlProgram.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"

class Camera;
class Image;
class GlTextureCache;
class Node;

// Draws the canvases of one render mode: each canvas's widgets in hierarchy
// order (parents under children), canvases by sort order. Camera canvases lie
// at their plane distance and hide behind nearer geometry. An image whose
// material has the shader "background" runs from "_Color0" at its bottom to
// "_Color1" at its top. A sliced image keeps its border at its size.
class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws with the renderer's "sprites" program (Shaders::SpriteVertex).
    void Init(const GlProgram& sprites);
    // Camera canvases need the camera; without one they are drawn as overlays.
    void Draw(const glm::vec2& screen, GlTextureCache& textures, Canvas::RenderMode mode, const Camera* camera);
    size_t LastVertexCount() const { return m_vertices.size(); }
    int LastDrawCalls() const { return static_cast<int>(m_batches.size()); }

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
    Font* TextFont();
    // How the control a widget is under shows it: darker while pressed, grey while it cannot be pressed.
    struct Look {
        float tint = 1.0f;
        bool greyed = false;
        glm::vec4 Of(const glm::vec4& color) const;
    };
    void DrawNode(const Node& node, const glm::vec2& screen, GlTextureCache& textures, const Look& parent);
    // A rectangle of a widget's own space (y up), drawn through `toScreen`.
    void AddQuad(const glm::mat4& toScreen, const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin,
                 const glm::vec2& uvMax, const glm::vec4& top, const glm::vec4& bottom, GLuint texture, int mode);

    // A sliced picture: corners and edges keep their size, the middle stretches.
    void AddSliced(const glm::mat4& toScreen, const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin,
                   const glm::vec2& uvMax, const Image& img, const glm::vec4& top, const glm::vec4& bottom, GLuint texture);

    const GlProgram* m_program = nullptr;
    GLint m_matrixLoc = -1, m_textureLoc = -1, m_modeLoc = -1;
    GLuint m_vao = 0, m_vbo = 0;
    size_t m_capacity = 0;
    GLuint m_fontTexture = 0;
    std::shared_ptr<Font> m_font;
    bool m_fontTried = false;
    std::vector<Vertex> m_vertices;
    std::vector<Batch> m_batches;
    struct CanvasRange {
        const Canvas* canvas;
        size_t firstBatch;
    };
    std::vector<Canvas*> m_canvases;
    std::vector<CanvasRange> m_canvasRanges;
    size_t m_batchFloor = 0;
    std::vector<Font::Quad> m_glyphs;
};
