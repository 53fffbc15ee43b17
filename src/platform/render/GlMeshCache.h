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
    // A tile of nearby triangles of a large mesh, consecutive in its buffer,
    // and its box in the mesh's space: the renderer leaves out tiles that are
    // out of view (TriangleTiles).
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
        // Made when copies of the mesh are first drawn in one call: the
        // mesh's vertices and, per copy, its Instance from instanceVbo.
        mutable GLuint instanceVao = 0, instanceVbo = 0;
        mutable size_t instanceBytes = 0;  // the instance buffer's size
    };
    // What a copy drawn in an instanced call carries: its model matrix and
    // the matrix its normals turn by.
    struct Instance {
        glm::mat4 model;
        glm::mat3 normal;
    };
    // Meshes with more triangles than this are drawn in tiles of about TileTriangles.
    static constexpr int ChunkTriangles = 1024;
    static constexpr uint32_t TileTriangles = 64;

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

    // Puts these copies into the entry's instance buffer (made on first use).
    static void UploadInstances(const Entry& e, const std::vector<Instance>& copies);
    // Binds the entry's instanced vertex array, its copies starting at
    // `firstCopy` of the uploaded ones, ready for glDrawArraysInstanced.
    static void BindInstances(const Entry& e, size_t firstCopy);

    ~GlMeshCache();
    const Entry* Get(const MeshHandle& mesh);
    // Frees the GPU copies of meshes that no longer exist.
    void Purge();
    size_t Size() const { return m_entries.size(); }

private:
    static void Free(Entry& e);
    std::unordered_map<const MeshData*, Entry> m_entries;
};
