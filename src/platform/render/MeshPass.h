#pragma once
#include <string>
#include <vector>

#include "platform/render/GlApi.h"
#include <glm/glm.hpp>

#include "platform/render/GlMeshCache.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderStats.h"
#include "platform/render/ViewVolume.h"

class Camera;
class MeshRenderer;

// The meshes and the sky, with the "lit" program. Per frame, Begin finds the
// meshes worth drawing (in view, nearer than the fog's end, at least half a
// pixel across); the sky's bands cover the screen, then the opaque ones are
// drawn nearest first, so hidden pixels are rejected by depth before they
// are shaded; blended ones follow farthest first. Opaque copies of one
// mesh with one look (rings, crystals) go in one instanced call, at the
// place of the nearest.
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
    // The camera's sky gradient in bands of vertex colour over the whole
    // screen, without the depth test: drawn before the meshes.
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
        glm::vec4 tint{1.0f};
        float glow = 0.0f;
        bool background = false;
        int batch = 0;  // opaque items of one batch are drawn in one call
    };
    struct Range {
        GLint first;
        GLsizei count;
    };
    // Per-draw values that repeat from mesh to mesh are set only when they change.
    struct Cached {
        int shading = -1, instanced = -1;
        float facing = 0.0f, glow = -1.0f;
        glm::vec4 tint{-1.0f};
        glm::vec2 fog{-1.0f};
    };
    // Groups the opaque items into batches of one look (m_batched) and
    // uploads the copies of each batch of more than one.
    void Batch();
    size_t BatchEnd(size_t first) const;  // past the last item of the batch starting at m_batched[first]
    // Whether two items can be drawn in one instanced call.
    static bool SameLook(const Item& a, const Item& b);
    void SetLook(const Item& item);
    // The item's mesh (its visible runs), `copies` times from the bound instances, or once with its own matrices.
    void DrawMesh(const Item& item, int copies, RenderStats& stats);
    void SetSky(const Camera& camera);
    // The tiles of a tiled mesh worth drawing, merged where they touch, into m_ranges.
    int VisibleRanges(const GlMeshCache::Entry& gpu, const glm::mat4& model, const glm::vec3& eye, float fogEnd,
                      float pixelsPerUnit);
    ViewVolume m_view;
    std::vector<Range> m_ranges;

    GlProgram m_program;
    struct {
        GLint model, normalMatrix, instanced, viewProj, shading, facing, tint, glow, backColor0, backColor1, backRange;
        GLint lightDir, lightColor, ambientSky, ambientGround, cameraPos, fog, skyColors, skyTimes, skyCount;
    } m_u{};
    GLuint m_skyVao = 0, m_skyVbo = 0;
    GlMeshCache m_meshes;
    std::vector<Item> m_opaque, m_blended;
    std::vector<const Item*> m_batched;  // the opaque items, batch by batch
    std::vector<int> m_batchStart;
    std::vector<int> m_firstCopy;  // a batch's first copy in its mesh's instance buffer
    std::vector<GlMeshCache::Instance> m_instances;
    std::vector<GlMeshCache::Vertex> m_skyVertices;
    std::vector<GlMeshCache::Vertex> m_skyUploaded;  // what the sky's buffer holds
    const Camera* m_camera = nullptr;
    glm::mat4 m_viewProj{1.0f};
    Cached m_cached;
};
