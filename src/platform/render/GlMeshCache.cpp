#include "platform/render/GlMeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

GlMeshCache::~GlMeshCache() {
    for (auto& [key, e] : m_entries) Free(e);
}

void GlMeshCache::Free(Entry& e) {
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    e.vao = e.vbo = 0;
}

GlMeshCache::Vertex GlMeshCache::Pack(const glm::vec3& p, const glm::vec3& n, const glm::vec4& c) {
    auto snorm = [](float f) { return static_cast<int8_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 127.0f)); };
    auto unorm = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return {p.x, p.y, p.z, snorm(n.x), snorm(n.y), snorm(n.z), 0, unorm(c.x), unorm(c.y), unorm(c.z), unorm(c.w)};
}

void GlMeshCache::SetLayout() {
    static_assert(sizeof(Vertex) == 20, "a vertex is packed");
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
}

const GlMeshCache::Entry* GlMeshCache::Get(const MeshHandle& mesh) {
    if (!mesh || mesh->indices.empty()) return nullptr;
    auto it = m_entries.find(mesh.get());
    if (it != m_entries.end()) {
        if (it->second.mesh.lock() == mesh) return &it->second;
        Free(it->second);  // another mesh now at the same address
        m_entries.erase(it);
    }
    std::vector<Vertex> v;
    v.reserve(mesh->indices.size());
    const bool hasColors = mesh->colors.size() == mesh->positions.size();
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const glm::vec3& a = mesh->positions[mesh->indices[i]];
        const glm::vec3& b = mesh->positions[mesh->indices[i + 1]];
        const glm::vec3& c = mesh->positions[mesh->indices[i + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
        for (int k = 0; k < 3; ++k) {
            const uint32_t idx = mesh->indices[i + static_cast<size_t>(k)];
            const glm::vec3& p = mesh->positions[idx];
            const glm::vec4 col = hasColors ? mesh->colors[idx] : glm::vec4(1.0f);
            v.push_back(Pack(p, n, col));
        }
    }
    Entry e;
    e.mesh = mesh;
    e.vertexCount = static_cast<GLsizei>(v.size());
    // Triangles laid out along the ground (a terrain strip is written row by
    // row) make runs that are small boxes, most of them behind the camera or
    // past the fog.
    const GLsizei run = 3 * ChunkTriangles;
    if (e.vertexCount > run)
        for (GLsizei first = 0; first < e.vertexCount; first += run) {
            Chunk c;
            c.first = first;
            c.count = std::min(run, e.vertexCount - first);
            c.min = glm::vec3(1e30f);
            c.max = glm::vec3(-1e30f);
            for (GLsizei k = first; k < first + c.count; ++k) {
                const Vertex& at = v[static_cast<size_t>(k)];
                const glm::vec3 p(at.x, at.y, at.z);
                c.min = glm::min(c.min, p);
                c.max = glm::max(c.max, p);
            }
            e.chunks.push_back(c);
        }
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
    SetLayout();
    glBindVertexArray(0);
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
