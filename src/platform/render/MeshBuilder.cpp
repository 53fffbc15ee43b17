/*
 * Builds low-poly shapes by computing corner points and passing them, triangle by triangle,
 * through Face, which fixes the winding, applies the transform and appends to the mesh. Because
 * each shape also gives Face a direction that points outwards, the corner order of its triangles
 * need not be right. Transform and colour must be set before a shape is added, as they are applied
 * on the spot. Randomness comes from hashes of a seed and an index, so the same input gives the
 * same mesh. Terrain heights come from static functions that can be asked without building
 * anything.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "platform/math/MathUtil.h"
#include "platform/math/Trig.h"
#include "platform/render/Polygon2D.h"

namespace {

// A small integer hash, so shapes come out the same on every machine.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Maps two numbers and a seed to [0, 1]. The low 24 bits are kept because a float holds each such
// integer exactly, and dividing by 2^24 - 1 puts both ends within reach.
float Hash01(uint32_t a, uint32_t b, uint32_t seed) {
    return static_cast<float>(Hash(a * 73856093U ^ Hash(b * 19349663U ^ Hash(seed))) & 0xffffffU) / 16777215.0f;
}

// Smooth value noise in [-1, 1].
float ValueNoise(float x, float z, uint32_t seed) {
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    float tx = x - fx, tz = z - fz;
    // Smoothstep: the slope is 0 at both ends, so neighbouring cells join without a crease; 0.25
    // becomes 0.15625.
    tx = tx * tx * (3.0f - 2.0f * tx);
    tz = tz * tz * (3.0f - 2.0f * tz);
    auto v = [&](int dx, int dz) {
        return Hash01(static_cast<uint32_t>(ix + dx + 100000), static_cast<uint32_t>(iz + dz + 100000), seed) * 2.0f - 1.0f;
    };
    const float a = v(0, 0) + (v(1, 0) - v(0, 0)) * tx;
    const float b = v(0, 1) + (v(1, 1) - v(0, 1)) * tx;
    return a + (b - a) * tz;
}

glm::vec3 Cross(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) { return glm::cross(b - a, c - a); }

}  // namespace

void MeshBuilder::SetTransform(const glm::mat4& m) {
    m_transform = m;
    // A negative determinant means that the transform mirrors, which reverses the winding of every
    // triangle; Face undoes that.
    m_mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
}

void MeshBuilder::Face(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& outside, const Color& color) {
    const glm::vec3 n = Cross(a, b, c);
    // Tested before the transform, so a small scale drops nothing. Shapes rely on this to lose the
    // empty triangles of collapsed quads.
    if (glm::dot(n, n) < 1e-14f) return;  // degenerate
    // Makes the cross product point outwards, whatever order the caller gave.
    if (glm::dot(n, outside) < 0.0f) std::swap(b, c);
    a = glm::vec3(m_transform * glm::vec4(a, 1.0f));
    b = glm::vec3(m_transform * glm::vec4(b, 1.0f));
    c = glm::vec3(m_transform * glm::vec4(c, 1.0f));
    // A second swap, separate from the one above, because the mirroring itself has just reversed
    // the order.
    if (m_mirrored) std::swap(b, c);
    for (const glm::vec3& p : {a, b, c}) {
        m_mesh.indices.push_back(static_cast<uint32_t>(m_mesh.positions.size()));
        m_mesh.positions.push_back(p);
        m_mesh.colors.push_back(color);
    }
}

void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec3& outside) {
    Face(a, b, c, outside);
    Face(a, c, d, outside);
}

void MeshBuilder::Box(const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 p[4];
            // Corner signs round the face. Opposite sides use the same order, so one of the two
            // starts out wound inwards and Face turns it by n.
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i) {
                p[i][axis] = sign * h[axis];
                p[i][u] = su[i] * h[u];
                p[i][v] = sv[i] * h[v];
            }
            Quad(p[0], p[1], p[2], p[3], n);
        }
    }
}

void MeshBuilder::Cylinder(float radiusBottom, float radiusTop, float height, int segments, bool caps) {
    segments = std::max(segments, 3);
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    auto ring = [&](int i, float r, float y) {
        const float a = 2.0f * Math::Pi * static_cast<float>(i) / static_cast<float>(segments);
        return glm::vec3(Math::Sin(a) * r, y, Math::Cos(a) * r);
    };
    for (int i = 0; i < segments; ++i) {
        const glm::vec3 b0 = ring(i, radiusBottom, y0), b1 = ring(i + 1, radiusBottom, y0);
        const glm::vec3 t0 = ring(i, radiusTop, y1), t1 = ring(i + 1, radiusTop, y1);
        const glm::vec3 mid = (b0 + b1 + t0 + t1) * 0.25f;
        const glm::vec3 out(mid.x, 0.0f, mid.z);
        // At a pointed top t0 and t1 coincide, and one triangle is enough.
        if (radiusTop > 0.0f)
            Quad(b0, b1, t1, t0, out);
        else
            Face(b0, b1, t0, out);
        // With a pointed bottom there is no bottom cap, and the top cap is left to the loop below.
        if (radiusBottom <= 0.0f) continue;
        if (caps) Face(glm::vec3(0, y0, 0), b0, b1, glm::vec3(0, -1, 0));
        if (caps && radiusTop > 0.0f) Face(glm::vec3(0, y1, 0), t0, t1, glm::vec3(0, 1, 0));
    }
    if (caps && radiusBottom <= 0.0f && radiusTop > 0.0f)
        for (int i = 0; i < segments; ++i) Face(glm::vec3(0, y1, 0), ring(i, radiusTop, y1), ring(i + 1, radiusTop, y1), glm::vec3(0, 1, 0));
}

void MeshBuilder::Sphere(float radius, int subdivisions, float jitter, uint32_t seed) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : v) p = glm::normalize(p);
    std::vector<std::array<uint32_t, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Each pass turns a triangle into four: 20, 80, 320, 1280, then 5120 at the limit of 4 passes.
    for (int s = 0; s < std::min(subdivisions, 4); ++s) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> mids;
        auto mid = [&](uint32_t a, uint32_t b) {
            // Sorted, so that the two triangles on an edge find the same midpoint. Shared corners
            // are what keeps the jitter below from tearing the surface open.
            const auto key = std::minmax(a, b);
            auto it = mids.find(key);
            if (it != mids.end()) return it->second;
            v.push_back(glm::normalize(v[a] + v[b]));
            const auto idx = static_cast<uint32_t>(v.size() - 1);
            mids[key] = idx;
            return idx;
        };
        std::vector<std::array<uint32_t, 3>> next;
        for (const auto& tri : f) {
            const uint32_t a = mid(tri[0], tri[1]), b = mid(tri[1], tri[2]), c = mid(tri[2], tri[0]);
            next.push_back({tri[0], a, c});
            next.push_back({tri[1], b, a});
            next.push_back({tri[2], c, b});
            next.push_back({a, b, c});
        }
        f = std::move(next);
    }
    for (size_t i = 0; i < v.size(); ++i) {
        // Radius 2 with jitter 0.1 gives distances from 1.8 to 2.2. The corner's index feeds the
        // hash, so it moves alike for each triangle that uses it.
        const float k = jitter > 0.0f ? 1.0f + jitter * (Hash01(static_cast<uint32_t>(i), 7U, seed) * 2.0f - 1.0f) : 1.0f;
        v[i] *= radius * k;
    }
    for (const auto& tri : f) Face(v[tri[0]], v[tri[1]], v[tri[2]], v[tri[0]] + v[tri[1]] + v[tri[2]]);
}

void MeshBuilder::Dome(float radius, float angleDeg, int segments, int rings, const Color& second) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    auto at = [&](int seg, int ring) {
        const float polar = angleDeg * Math::Deg2Rad * static_cast<float>(ring) / static_cast<float>(rings);
        const float az = 2.0f * Math::Pi * static_cast<float>(seg) / static_cast<float>(segments);
        return glm::vec3(Math::Sin(polar) * Math::Sin(az), Math::Cos(polar), Math::Sin(polar) * Math::Cos(az)) * radius;
    };
    for (int s = 0; s < segments; ++s) {
        // An odd segment count puts two m_color stripes side by side where the circle closes: with
        // 5, segments 4 and 0.
        const Color& c = (s % 2 == 0) ? m_color : second;
        for (int r = 0; r < rings; ++r) {
            const glm::vec3 a = at(s, r), b = at(s + 1, r), cc = at(s + 1, r + 1), d = at(s, r + 1);
            const glm::vec3 out = a + b + cc + d;
            if (r == 0) {
                Face(a, cc, d, out, c);
            } else {
                Face(a, b, cc, out, c);
                Face(a, cc, d, out, c);
            }
        }
    }
}

void MeshBuilder::Torus(float radius, float tube, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    auto at = [&](int i, int j) {
        const float u = 2.0f * Math::Pi * static_cast<float>(i) / static_cast<float>(segments);
        const float w = 2.0f * Math::Pi * static_cast<float>(j) / static_cast<float>(sides);
        const float r = radius + tube * Math::Cos(w);
        return glm::vec3(Math::Cos(u) * r, Math::Sin(u) * r, tube * Math::Sin(w));
    };
    for (int i = 0; i < segments; ++i) {
        const float u = 2.0f * Math::Pi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        const glm::vec3 centre(Math::Cos(u) * radius, Math::Sin(u) * radius, 0.0f);
        for (int j = 0; j < sides; ++j) {
            const glm::vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            // Measured from the middle of the tube, not of the ring: the inner faces look towards
            // the ring's centre.
            const glm::vec3 out = (a + b + c + d) * 0.25f - centre;
            Quad(a, b, c, d, out);
        }
    }
}

void MeshBuilder::Gem(float radius, float table, float crown, float pavilion, int facets) {
    facets = std::max(facets, 3);
    auto ring = [&](int i, float r, float y, float twist) {
        const float a = 2.0f * Math::Pi * (static_cast<float>(i) + twist) / static_cast<float>(facets);
        return glm::vec3(Math::Sin(a) * r, y, Math::Cos(a) * r);
    };
    const glm::vec3 top(0, crown, 0), bottom(0, -pavilion, 0);
    const float tr = radius * Math::Clamp01(table);
    for (int i = 0; i < facets; ++i) {
        const glm::vec3 g0 = ring(i, radius, 0, 0), g1 = ring(i + 1, radius, 0, 0);
        // The half step of twist puts t0 over the middle of edge g0-g1 and tm over the edge before
        // it, so g0 lies between them.
        const glm::vec3 t0 = ring(i, tr, crown, 0.5f), tm = ring(i - 1, tr, crown, 0.5f);
        // Crown: a kite per girdle edge and the triangles between.
        Face(g0, g1, t0, (g0 + g1 + t0) - glm::vec3(0, crown * 0.5f, 0) * 3.0f);
        // The sum less three times the point halfway up the crown's axis is three times the vector
        // from there to the face's middle. With a table of 0, t0 equals tm and Face drops the
        // triangle.
        Face(g0, t0, tm, (g0 + t0 + tm) - glm::vec3(0, crown * 0.5f, 0) * 3.0f);
        if (tr > 0.0f) Face(top, t0, tm, glm::vec3(0, 1, 0));
        // Pavilion.
        Face(g0, g1, bottom, g0 + g1 + bottom);
    }
}


void MeshBuilder::Extrusion(const std::vector<glm::vec2>& outline, float depth, float bevel, float variation, uint32_t seed) {
    if (outline.size() < 3) return;
    std::vector<glm::vec2> p = outline;
    // The side bands below take the right of each edge as outside, which holds only for a
    // counter-clockwise outline.
    if (Polygon2D::SignedArea(p) < 0.0f) std::reverse(p.begin(), p.end());
    const float z0 = -depth * 0.5f, z1 = depth * 0.5f;
    // At most 0.45 of the depth from each end, which leaves at least a tenth for the straight
    // side.
    bevel = Math::Clamp(bevel, 0.0f, depth * 0.45f);
    // Each inset point must match the outline point of the same index: the bevel bands pair
    // face[i] with p[i].
    const std::vector<glm::vec2> face = bevel > 0.0f ? Polygon2D::Inset(p, bevel) : p;
    uint32_t faceIndex = 0;
    // Each face a little lighter or darker, as broken rock is.
    auto shade = [&]() {
        // The counter moves on with each call, so adding or reordering calls changes the shade of
        // the faces after them.
        const float j = 1.0f + variation * (Hash01(faceIndex++, 11U, seed) * 2.0f - 1.0f);
        return Color(glm::clamp(glm::vec3(m_color) * j, 0.0f, 1.0f), m_color.w);
    };
    // The front and the back are flat: one shade each, or the triangles would show.
    const Color front = shade(), back = shade();
    for (const auto& t : Polygon2D::Triangulate(face)) {
        Face(glm::vec3(face[t[0]], z0), glm::vec3(face[t[1]], z0), glm::vec3(face[t[2]], z0), glm::vec3(0, 0, -1), front);
        Face(glm::vec3(face[t[0]], z1), glm::vec3(face[t[1]], z1), glm::vec3(face[t[2]], z1), glm::vec3(0, 0, 1), back);
    }
    auto band = [&](const glm::vec2& a, const glm::vec2& b, float za, const glm::vec2& c, const glm::vec2& d, float zb,
                    const glm::vec3& out) {
        // One shade for both triangles, so the band reads as a single face.
        const Color col = shade();
        Face(glm::vec3(a, za), glm::vec3(b, za), glm::vec3(c, zb), out, col);
        Face(glm::vec3(a, za), glm::vec3(c, zb), glm::vec3(d, zb), out, col);
    };
    for (size_t i = 0; i < p.size(); ++i) {
        const size_t k = (i + 1) % p.size();
        const glm::vec2 e = p[k] - p[i];
        const glm::vec3 out(e.y, -e.x, 0.0f);  // right of the edge: outside of a counter-clockwise outline
        band(p[i], p[k], z0 + bevel, p[k], p[i], z1 - bevel, out);
        if (bevel <= 0.0f) continue;
        // The length of out is that of its edge; at unit length it balances the z part, which
        // suits the 45 degree slope.
        band(face[i], face[k], z0, p[k], p[i], z0 + bevel, glm::normalize(out) + glm::vec3(0, 0, -1));
        band(p[i], p[k], z1 - bevel, face[k], face[i], z1, glm::normalize(out) + glm::vec3(0, 0, 1));
    }
}

float MeshBuilder::ProfileHeight(const Terrain& t, float z) {
    const std::vector<glm::vec2>& p = t.profile;
    if (p.empty()) return 0.0f;
    // The search below needs points ascending in z and a z strictly between the ends; these two
    // returns ensure the latter and also settle a profile of one point.
    if (z <= p.front().x) return p.front().y;
    if (z >= p.back().x) return p.back().y;
    size_t i = 1;
    while (p[i].x < z) ++i;
    // A monotone cubic (weighted harmonic tangents): smooth, and never beyond its two points.
    auto width = [&](size_t a) { return std::max(p[a + 1].x - p[a].x, 1e-6f); };
    auto slope = [&](size_t a) { return (p[a + 1].y - p[a].y) / width(a); };
    auto tangent = [&](size_t k) {
        if (k == 0) return slope(0);
        if (k + 1 == p.size()) return slope(k - 1);
        const float a = slope(k - 1), b = slope(k);
        // At a peak, a dip or beside a level stretch the curve must be flat, or it would overshoot
        // the point.
        if (a * b <= 0.0f) return 0.0f;
        // With equal spacing, slopes 1 and 3 give 6 / (3/1 + 3/3) = 1.5, nearer the gentler one.
        const float w1 = 2.0f * width(k) + width(k - 1), w2 = width(k) + 2.0f * width(k - 1);
        return (w1 + w2) / (w1 / a + w2 / b);
    };
    const float h = p[i].x - p[i - 1].x, u = (z - p[i - 1].x) / std::max(h, 1e-6f);
    const float m0 = tangent(i - 1) * h, m1 = tangent(i) * h;
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p[i - 1].y + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * p[i].y + (u3 - u2) * m1;
}

namespace {

// The valley's sides at z: floor half-width and height, between the entries.
MeshBuilder::Wall WallAt(const std::vector<MeshBuilder::Wall>& walls, float z) {
    if (walls.empty()) return {z, 0.0f, 0.0f};
    if (z <= walls.front().z) return walls.front();
    if (z >= walls.back().z) return walls.back();
    size_t i = 1;
    while (walls[i].z < z) ++i;
    const MeshBuilder::Wall& a = walls[i - 1];
    const MeshBuilder::Wall& b = walls[i];
    // From floor 10, height 0 at z = 0 to floor 4, height 12 at z = 20, a z of 5 gives u = 0.25,
    // floor 8.5 and height 3.
    const float u = (z - a.z) / std::max(b.z - a.z, 1e-6f);
    return {z, a.floor + (b.floor - a.floor) * u, a.height + (b.height - a.height) * u};
}

}  // namespace

// Sums hills, edge rise, walls and profile. The order matters: the flat ranges fade what has been
// added so far, the hills, and leave the rest alone.
float MeshBuilder::TerrainHeight(const Terrain& t, float x, float z) {
    float h = 0.0f;
    for (size_t i = 0; i < t.hills.size(); ++i) {
        const Hill& hill = t.hills[i];
        if (hill.wavelength <= 0.0f) continue;
        h += hill.amplitude * ValueNoise(x / hill.wavelength, z / hill.wavelength, t.seed + static_cast<uint32_t>(i) * 101U);
    }
    float keep = 1.0f;
    for (const glm::vec2& f : t.flat) {
        const float d = z < f.x ? f.x - z : (z > f.y ? z - f.y : 0.0f);
        // The nearest range wins. With flatBlend 5, a point 1 away keeps 0.2, which is smoothed
        // below to 0.104 of the hills.
        keep = std::min(keep, t.flatBlend > 0.0f ? Math::Clamp01(d / t.flatBlend) : (d > 0.0f ? 1.0f : 0.0f));
    }
    h *= keep * keep * (3.0f - 2.0f * keep);
    const float half = t.width * 0.5f;
    const float side = t.width > 0.0f ? std::abs(x) / half : 0.0f;
    // Quadratic, so halfway to the edge only a quarter of edgeRise is added.
    h += t.edgeRise * side * side;
    if (!t.walls.empty()) {
        const Wall w = WallAt(t.walls, z);
        const float ramp = t.wallRamp > 0.0f ? t.wallRamp : std::max(half - w.floor, 1e-3f);
        // Floor 5 and ramp 10 at x = 10 or -10 give u = 0.5, which is half the wall's height.
        const float u = Math::Clamp01((std::abs(x) - w.floor) / ramp);
        h += w.height * u * u * (3.0f - 2.0f * u);
    }
    return h + ProfileHeight(t, z);
}

void MeshBuilder::TerrainStrip(const Terrain& t) {
    const int nx = std::max(t.cellsX, 1), nz = std::max(t.cellsZ, 1);
    const float dx = t.width / static_cast<float>(nx), dz = t.length / static_cast<float>(nz);
    float lo = 1e30f, hi = -1e30f;
    std::vector<glm::vec3> grid(static_cast<size_t>((nx + 1) * (nz + 1)));
    for (int iz = 0; iz <= nz; ++iz)
        for (int ix = 0; ix <= nx; ++ix) {
            const float x = -t.width * 0.5f + dx * static_cast<float>(ix), z = dz * static_cast<float>(iz);
            const float h = TerrainHeight(t, x, z);
            grid[static_cast<size_t>(iz * (nx + 1) + ix)] = {x, h, z};
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
    // With a profile the colours follow the height over the centre line (hills
    // and sides are high), not the slope of the whole strip.
    const bool relative = !t.profile.empty();
    // Taken again from the heights above the centre line, to match the y used for the colours
    // below.
    if (relative) {
        lo = 1e30f;
        hi = -1e30f;
        for (const glm::vec3& p : grid) {
            const float r = p.y - ProfileHeight(t, p.z);
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
    }
    // A level strip has no range; 1 avoids a division by zero and gives it the low colour.
    const float span = hi > lo ? hi - lo : 1.0f;
    auto g = [&](int ix, int iz) { return grid[static_cast<size_t>(iz * (nx + 1) + ix)]; };
    const glm::vec3 up(0, 1, 0);
    for (int iz = 0; iz < nz; ++iz)
        for (int ix = 0; ix < nx; ++ix) {
            const glm::vec3 a = g(ix, iz), b = g(ix + 1, iz), c = g(ix + 1, iz + 1), d = g(ix, iz + 1);
            // Neighbouring cells split along opposite diagonals, so the facets do not all lean one
            // way.
            const bool flip = ((ix + iz) & 1) != 0;
            const glm::vec3 tri[2][3] = {{a, b, flip ? d : c}, {flip ? b : a, c, d}};
            for (int k = 0; k < 2; ++k) {
                float y = (tri[k][0].y + tri[k][1].y + tri[k][2].y) / 3.0f;
                if (relative) y -= ProfileHeight(t, (tri[k][0].z + tri[k][1].z + tri[k][2].z) / 3.0f);
                // ix * 2 + k numbers the triangles of a row, so the two halves of a cell draw
                // their brightness separately.
                const float j = 1.0f + t.variation * (Hash01(static_cast<uint32_t>(ix * 2 + k), static_cast<uint32_t>(iz), t.seed) * 2.0f - 1.0f);
                Color col = Math::Lerp(t.low, t.high, (y - lo) / span);
                if (t.steep.w > 0.0f) {
                    const glm::vec3 n = glm::cross(tri[k][1] - tri[k][0], tri[k][2] - tri[k][0]);
                    const float len = glm::length(n);
                    // The up component is 1 for level ground and 0 for a sheer cliff; 0.55 is a
                    // slope of about 57 degrees.
                    if (len > 0.0f && std::abs(n.y) / len < t.steepness) col = t.steep;
                }
                col = Color(glm::clamp(glm::vec3(col) * j, 0.0f, 1.0f), col.w);
                // The colour is passed in, so SetColor has no effect on terrain.
                Face(tri[k][0], tri[k][1], tri[k][2], up, col);
            }
        }
}
