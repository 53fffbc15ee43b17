#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/GlApi.h"

#include "platform/render/MeshData.h"

// Meshes on the GPU, uploaded on first draw with a face normal per triangle
// (flat shading), kept while the mesh lives.
class GlMeshCache {
public:
    // A run of consecutive triangles of a large mesh and its box in the
    // mesh's space: the renderer leaves out runs that are out of view.
    struct Chunk {
        GLint first = 0;
        GLsizei count = 0;
        glm::vec3 min{0.0f}, max{0.0f};
    };
    struct Entry {
        std::weak_ptr<const MeshData> mesh;
        GLuint vao = 0;
        GLuint vbo = 0;
        GLsizei vertexCount = 0;
        std::vector<Chunk> chunks;  // empty for a mesh drawn whole
    };
    // Meshes with more triangles than this are cut into runs of this many.
    static constexpr int ChunkTriangles = 1024;

    // A vertex: position, face normal and colour, the last two in bytes (20
    // bytes rather than 40 as floats: the GPU's copy of a mesh is as large
    // as its triangles times three).
    struct Vertex {
        float x, y, z;
        int8_t nx, ny, nz, nw;
        uint8_t r, g, b, a;
    };
    static Vertex Pack(const glm::vec3& position, const glm::vec3& normal, const glm::vec4& color);
    // Points the bound vertex array's attributes 0..2 at the bound buffer's vertices.
    static void SetLayout();

    ~GlMeshCache();
    const Entry* Get(const MeshHandle& mesh);
    // Frees the GPU copies of meshes that no longer exist.
    void Purge();
    size_t Size() const { return m_entries.size(); }

private:
    static void Free(Entry& e);
    std::unordered_map<const MeshData*, Entry> m_entries;
};
