#pragma once
#include <string>
#include <vector>

#include "platform/render/GlApi.h"
#include <glm/glm.hpp>

#include "platform/render/GlMeshCache.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderStats.h"

class Camera;
class MeshRenderer;

// The meshes and the sky, with the "lit" program. Per frame, Begin finds the
// meshes worth drawing (in view, nearer than the fog's end, at least half a
// pixel across); then the opaque ones are drawn nearest first, so hidden
// pixels are rejected by depth before they are shaded, and the sky fills
// what they left; blended ones follow farthest first.
class MeshPass {
public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Needs a current context. False with a message when the program does not build.
    bool Init(std::string& error);
    void Begin(const Camera& camera, const glm::mat4& viewProj, const glm::vec2& screen, RenderStats& stats);
    void DrawOpaque(RenderStats& stats);
    // The camera's sky gradient in bands of vertex colour, behind every mesh.
    void DrawSky(RenderStats& stats);
    void DrawBlended(RenderStats& stats);
    // Frees the GPU copies of meshes that no longer exist.
    void Purge() { m_meshes.Purge(); }

private:
    struct Item {
        const MeshRenderer* renderer;
        const GlMeshCache::Entry* gpu;
        glm::mat4 model;
        float distance;  // from the camera to the bounds' centre
        int firstRange = 0, rangeCount = -1;  // runs to draw in m_ranges; -1: the whole mesh
    };
    struct Range {
        GLint first;
        GLsizei count;
    };
    // Per-draw values that repeat from mesh to mesh are set only when they change.
    struct Cached {
        int shading = -1;
        float facing = 0.0f, glow = -1.0f;
        glm::vec4 tint{-1.0f};
        glm::vec2 fog{-1.0f};
    };
    void Draw(const std::vector<Item>& items, RenderStats& stats);
    void DrawItem(const Item& item, RenderStats& stats);
    void SetSky(const Camera& camera);
    // The runs of a chunked mesh worth drawing, merged where they touch, into m_ranges.
    int VisibleRanges(const GlMeshCache::Entry& gpu, const glm::mat4& model, float scale, const glm::vec3& eye,
                      float fogEnd, float pixelsPerUnit);
    std::vector<Range> m_ranges;

    GlProgram m_program;
    struct {
        GLint model, normalMatrix, viewProj, shading, facing, tint, glow, backColor0, backColor1, backRange;
        GLint lightDir, lightColor, ambientSky, ambientGround, cameraPos, fog, skyColors, skyTimes, skyCount;
    } m_u{};
    GLuint m_skyVao = 0, m_skyVbo = 0;
    GlMeshCache m_meshes;
    std::vector<Item> m_opaque, m_blended;
    std::vector<GlMeshCache::Vertex> m_skyVertices;
    std::vector<GlMeshCache::Vertex> m_skyUploaded;  // what the sky's buffer holds
    const Camera* m_camera = nullptr;
    glm::mat4 m_viewProj{1.0f};
    Cached m_cached;
};
