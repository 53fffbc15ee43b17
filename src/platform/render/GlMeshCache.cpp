/*
 * Builds and keeps the vertex buffers the renderer draws meshes from, keyed by the mesh's address.
 * Get expands the indexed triangles into separate vertices, in tile order for large meshes, and
 * uploads them once. Instanced drawing adds a second vertex array to the same entry:
 * UploadInstances fills it, then BindInstances selects where the copies start. The calls need a
 * current GL context, including the destructor.
 */
#include "platform/render/GlMeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/render/TriangleTiles.h"

GlMeshCache::~GlMeshCache() {
    for (auto& [key, e] : m_entries) Free(e);
}

void GlMeshCache::Free(Entry& e) {
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.instanceVbo) glDeleteBuffers(1, &e.instanceVbo);
    if (e.instanceVao) glDeleteVertexArrays(1, &e.instanceVao);
    // Zeroed so that a second Free does nothing and a later upload makes its objects anew.
    e.vao = e.vbo = e.instanceVao = e.instanceVbo = 0;
    e.instanceBytes = 0;
}

void GlMeshCache::UploadInstances(const Entry& e, const std::vector<Instance>& copies) {
    static_assert(sizeof(Instance) == 25 * sizeof(float), "an instance is packed");
    // The vertex array remembers its attribute setup, so that is done only on the first upload.
    const bool made = e.instanceVao != 0;
    if (!made) {
        glGenVertexArrays(1, &e.instanceVao);
        glGenBuffers(1, &e.instanceVbo);
    }
    glBindVertexArray(e.instanceVao);
    glBindBuffer(GL_ARRAY_BUFFER, e.instanceVbo);
    // Grown when more copies come, else written over: no new storage a frame.
    const size_t bytes = copies.size() * sizeof(Instance);
    // Doubled to leave room: 10 copies take 1000 bytes and reserve 2000, so up to 20 fit before
    // the buffer grows again.
    if (bytes > e.instanceBytes) {
        e.instanceBytes = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(e.instanceBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), copies.data());
    if (made) return;
    for (GLuint k = 0; k < 7; ++k) {
        glEnableVertexAttribArray(3 + k);
        // Divisor 1 advances these attributes once per copy instead of once per vertex.
        glVertexAttribDivisor(3 + k, 1);
    }
    BindInstances(e, 0);
    // An attribute pointer keeps the buffer bound when it is set, so the mesh's own vertices must
    // be bound before SetLayout.
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    SetLayout();
}

void GlMeshCache::BindInstances(const Entry& e, size_t firstCopy) {
    glBindVertexArray(e.instanceVao);
    glBindBuffer(GL_ARRAY_BUFFER, e.instanceVbo);
    // Attributes 3..6: the model matrix's columns; 7..9: the normal matrix's.
    const GLsizei stride = sizeof(Instance);
    // The start is put into the attribute offsets because the GL versions used here have no base
    // instance for draws. For firstCopy 2 and k 5, the offset is 200 + 64 + 12 = 276.
    const size_t base = firstCopy * sizeof(Instance);
    for (GLuint k = 0; k < 7; ++k) {
        const bool model = k < 4;
        const size_t offset = base + (model ? offsetof(Instance, model) + 16 * k : offsetof(Instance, normal) + 12 * (k - 4));
        glVertexAttribPointer(3 + k, model ? 4 : 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    }
}

GlMeshCache::Vertex GlMeshCache::Pack(const glm::vec3& p, const glm::vec3& n, const glm::vec4& c) {
    // Clamped before the cast, which would otherwise overflow a byte. -1 becomes -127 and 0.5
    // becomes 64.
    auto snorm = [](float f) { return static_cast<int8_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 127.0f)); };
    auto unorm = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    // The zero after the normal pads it to four bytes, so the colour starts at byte 16.
    return {p.x, p.y, p.z, snorm(n.x), snorm(n.y), snorm(n.z), 0, unorm(c.x), unorm(c.y), unorm(c.z), unorm(c.w)};
}

void GlMeshCache::SetLayout() {
    static_assert(sizeof(Vertex) == 20, "a vertex is packed");
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // GL_TRUE scales the bytes back to -1..1 for the shader; the colours below come back as 0..1.
    glVertexAttribPointer(1, 3, GL_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
}

// The entry returned stays at its address while others are added, until Purge or a reused mesh
// address erases it. Null means there is nothing to draw.
const GlMeshCache::Entry* GlMeshCache::Get(const MeshHandle& mesh) {
    if (!mesh || mesh->indices.empty()) return nullptr;
    auto it = m_entries.find(mesh.get());
    if (it != m_entries.end()) {
        if (it->second.mesh.lock() == mesh) return &it->second;
        Free(it->second);  // another mesh now at the same address
        m_entries.erase(it);
    }
    // Indices left over after the last whole triangle are ignored.
    const size_t triangles = mesh->indices.size() / 3;
    const bool tiled = triangles > static_cast<size_t>(ChunkTriangles);
    TriangleTiles::Layout layout;
    if (tiled) layout = TriangleTiles::Arrange(mesh->positions, mesh->indices, TileTriangles);
    std::vector<Vertex> v;
    v.reserve(triangles * 3);
    // Colours count only when there is one for each position; otherwise the mesh is white.
    const bool hasColors = mesh->colors.size() == mesh->positions.size();
    for (size_t k = 0; k < triangles; ++k) {
        const size_t i = 3 * (tiled ? layout.order[k] : k);
        const glm::vec3& a = mesh->positions[mesh->indices[i]];
        const glm::vec3& b = mesh->positions[mesh->indices[i + 1]];
        const glm::vec3& c = mesh->positions[mesh->indices[i + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // A triangle without area has no direction, and dividing by its zero length would give
        // NaN.
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
        for (size_t corner = 0; corner < 3; ++corner) {
            const uint32_t idx = mesh->indices[i + corner];
            const glm::vec4 col = hasColors ? mesh->colors[idx] : glm::vec4(1.0f);
            v.push_back(Pack(mesh->positions[idx], n, col));
        }
    }
    Entry e;
    e.mesh = mesh;
    e.vertexCount = static_cast<GLsizei>(v.size());
    // Runs count triangles, chunks count vertices: a run at 64 of 64 triangles becomes first 192,
    // count 192.
    for (const TriangleTiles::Run& run : layout.runs)
        e.chunks.push_back({static_cast<GLint>(3 * run.first), static_cast<GLsizei>(3 * run.count), run.min, run.max});
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
    SetLayout();
    // Unbound so that later attribute calls cannot alter this mesh's array.
    glBindVertexArray(0);
    // Entry has no destructor that deletes GL objects, so copying it hands the ids to the map.
    return &(m_entries[mesh.get()] = e);
}

void GlMeshCache::Purge() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}
