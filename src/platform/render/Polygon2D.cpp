/*
 * Measures, triangulates and insets outlines given as points in order, with the last joined to the
 * first. Triangulate and Inset take the left of each edge as the inside, so a clockwise outline
 * must be reversed first; the sign of SignedArea tells which it is. No state is kept between
 * calls.
 */
#include "platform/render/Polygon2D.h"

#include <algorithm>

// Sums the cross product of each edge's ends and halves it: a counter-clockwise unit square sums
// to 2 and gives 1.
float Polygon2D::SignedArea(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& u = p[i];
        const glm::vec2& w = p[(i + 1) % p.size()];
        a += u.x * w.y - w.x * u.y;
    }
    return a * 0.5f;
}

// Expects a counter-clockwise triangle. A point on an edge counts as inside, so a vertex touching
// an ear blocks it.
static bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    auto side = [](const glm::vec2& o, const glm::vec2& u, const glm::vec2& w) {
        return (u.x - o.x) * (w.y - o.y) - (u.y - o.y) * (w.x - o.x);
    };
    const float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

std::vector<std::array<size_t, 3>> Polygon2D::Triangulate(const std::vector<glm::vec2>& p) {
    std::vector<size_t> idx(p.size());
    for (size_t i = 0; i < p.size(); ++i) idx[i] = i;
    std::vector<std::array<size_t, 3>> out;
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            const size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            const glm::vec2 a = p[ia], b = p[ib], c = p[ic];
            // Straight corners are skipped as well, since their triangle has no area.
            if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0.0f) continue;  // reflex
            bool inside = false;
            for (size_t k : idx)
                if (k != ia && k != ib && k != ic && InTriangle(p[k], a, b, c)) inside = true;
            if (inside) continue;
            // The indices refer to p, not to the shrinking idx. A fully clipped outline of n
            // points gives n - 2 triangles.
            out.push_back({ia, ib, ic});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple; keep what was clipped
    }
    if (idx.size() == 3) out.push_back({idx[0], idx[1], idx[2]});
    return out;
}

std::vector<glm::vec2> Polygon2D::Inset(const std::vector<glm::vec2>& p, float by) {
    std::vector<glm::vec2> out(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
        const glm::vec2 e1 = glm::normalize(b - a), e2 = glm::normalize(c - b);
        const glm::vec2 n1(-e1.y, e1.x), n2(-e2.y, e2.x);  // left of the edges: inside a counter-clockwise outline
        const glm::vec2 bisector = n1 + n2;
        const float len = glm::length(bisector);
        // The normals cancel where the outline doubles back on itself, leaving no bisector to
        // normalize.
        if (len < 1e-4f) {
            out[i] = b + n1 * by;
            continue;
        }
        const glm::vec2 dir = bisector / len;
        // Dividing by the cosine keeps both edges `by` away: a right angle moves its corner 1.414
        // times `by`. Corners sharper than 60 degrees reach the cap.
        const float mitre = std::min(by / std::max(glm::dot(dir, n1), 1e-3f), 2.0f * by);
        out[i] = b + dir * mitre;
    }
    return out;
}
