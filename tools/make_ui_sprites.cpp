// Draws the UI's pictures into PNG files:
//   make_ui_sprites <output folder>
// Shapes are signed distance functions, anti-aliased over one pixel. Most are
// white with alpha, so a widget's colour tints them; the crystal and the ring
// carry their own colours. The same every run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// Each table entry from Sprites() pairs a file name and size with a draw function; main gives it a
// fresh, clear Picture, runs the function and writes the result. Shapes are plain functions from a
// point to a distance in pixels, with y running down, and they combine by min and max before they
// are painted. Painting order matters: Fill and Soft layer over earlier paint, while Erase thins
// whatever has been painted so far. Colours stay as floats with unmultiplied alpha until Write
// spreads them into the clear pixels and rounds to bytes.
constexpr float Pi = 3.14159265358979f;
using glm::vec2;
using glm::vec4;
using Sdf = std::function<float(vec2)>;

// Distances, negative inside.
float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }
// `half` already includes the corner radius, so the corners round inward: centre 48, half 47,
// radius 40 spans 1 to 95. Keep r no larger than the smaller half, or the shape shrinks below its
// stated size.
float Box(vec2 p, vec2 c, vec2 half, float r) {
    const vec2 q = glm::abs(p - c) - half + r;
    // The first term is the distance outside the inner box, the second the negative depth inside
    // it; taking off r moves the edge back out and rounds the corners.
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    // The nearest point as a fraction of the way from a to b. Clamping it gives the stroke round
    // ends; a and b must differ, or this divides zero by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// Finds the nearest edge and takes the sign from how many edges a ray from p crosses, so concave
// outlines and either winding work. The list must not be empty, and neighbouring points must
// differ.
float Polygon(vec2 p, const std::vector<vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // One end of the height test includes equality and the other does not, so a vertex level
        // with p is not counted twice for the two edges that share it.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    // Squared distances are enough to find the nearest edge, so one root at the end serves them
    // all.
    return s * std::sqrt(d);
}
float Union(float a, float b) { return std::min(a, b); }
// Negating b turns it inside out, so only the part of a outside b stays negative.
float Cut(float a, float b) { return std::max(a, -b); }
// A ring of width w around radius r, only between two angles (radians, y down: clockwise).
float Arc(vec2 p, vec2 c, float r, float w, float from, float to) {
    const vec2 d = p - c;
    // atan2 gives -Pi to Pi, and the loop below only adds turns, so `from` should be no less than
    // -Pi. With from -1.48 and to 3.93, a pixel at -2.5 becomes 3.78 and counts as on the arc.
    float a = std::atan2(d.y, d.x);
    while (a < from) a += 2.0f * Pi;
    const float ring = std::abs(glm::length(d) - r) - w * 0.5f;
    if (a <= to) return ring;
    // Past either end the distance is to a disc of diameter w at that end, which gives the arc
    // round caps.
    const vec2 e1 = c + r * vec2(std::cos(from), std::sin(from)), e2 = c + r * vec2(std::cos(to), std::sin(to));
    return std::min(glm::length(p - e1), glm::length(p - e2)) - w * 0.5f;
}
// Alternates outer and inner corners, starting straight up because y runs down. Five points give
// ten corners, 36 degrees apart.
std::vector<vec2> Star(vec2 c, float outer, float inner, int points) {
    std::vector<vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = -Pi / 2 + Pi * i / points;
        v.push_back(c + (i % 2 ? inner : outer) * vec2(std::cos(a), std::sin(a)));
    }
    return v;
}

class Picture {
public:
    // Starts as clear white rather than clear black, so white shapes have matching colour around
    // their edges from the start.
    Picture(int w, int h) : m_w(w), m_h(h), m_px(static_cast<size_t>(w * h), vec4(1.0f, 1.0f, 1.0f, 0.0f)) {}

    // Paints a shape over what is there, its colour chosen per pixel.
    void Fill(const Sdf& shape, const std::function<vec4(vec2)>& color) {
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) {
                const vec2 p(x + 0.5f, y + 0.5f);
                // Coverage from the distance at the pixel's centre: 0.5 inside gives 1, on the
                // edge gives 0.5, and 0.5 outside gives 0.
                const float cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                vec4 src = color(p);
                src.w *= cover;
                Over(m_px[static_cast<size_t>(y * m_w + x)], src);
            }
    }
    void Fill(const Sdf& shape, vec4 color) {
        Fill(shape, [color](vec2) { return color; });
    }
    // A soft shape: alpha from a distance profile (shadows, glows).
    void Soft(const std::function<float(vec2)>& alpha, vec4 color) {
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) {
                vec4 src = color;
                src.w *= std::clamp(alpha(vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f);
                Over(m_px[static_cast<size_t>(y * m_w + x)], src);
            }
    }
    // Cuts a shape out (alpha to zero).
    void Erase(const Sdf& shape) {
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) {
                const float cover = std::clamp(0.5f - shape(vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f);
                // Only alpha drops; the colour stays under the hole, so its soft edge keeps the
                // paint's colour.
                m_px[static_cast<size_t>(y * m_w + x)].w *= 1.0f - cover;
            }
    }

    // Changes the picture's clear pixels before saving, so call it after all the drawing. Returns
    // false if the PNG could not be written.
    bool Write(const std::string& file) {
        Bleed();
        std::vector<unsigned char> out(m_px.size() * 4);
        for (size_t i = 0; i < m_px.size(); ++i)
            for (int k = 0; k < 4; ++k)
                out[i * 4 + k] = static_cast<unsigned char>(std::lround(std::clamp(m_px[i][k], 0.0f, 1.0f) * 255.0f));
        // The last argument is the length of a row in bytes, four for each pixel.
        return stbi_write_png(file.c_str(), m_w, m_h, 4, out.data(), m_w * 4) != 0;
    }

private:
    // Source-over for colours not multiplied by alpha: each side is weighted by its share, then
    // divided by the total. Half-opaque paint over half-opaque paint gives alpha 0.5 + 0.5 * 0.5 =
    // 0.75.
    static void Over(vec4& dst, const vec4& src) {
        const float a = src.w + dst.w * (1.0f - src.w);
        // Both are clear here, and going on would divide by zero.
        if (a <= 0.0f) return;
        const vec3 rgb = (vec3(src) * src.w + vec3(dst) * dst.w * (1.0f - src.w)) / a;
        dst = vec4(rgb, a);
    }
    using vec3 = glm::vec3;
    // Clear pixels take their painted neighbours' colour, so filtering never
    // blends an edge toward the wrong colour.
    void Bleed() {
        // Each pass carries colour one pixel further, so paint can reach six pixels into the clear
        // area.
        for (int pass = 0; pass < 6; ++pass) {
            // Reads come from m_px and writes go to the copy, so a pass does not depend on the
            // order in which pixels are visited.
            std::vector<vec4> next = m_px;
            for (int y = 0; y < m_h; ++y)
                for (int x = 0; x < m_w; ++x) {
                    vec4& p = next[static_cast<size_t>(y * m_w + x)];
                    // Nearly clear pixels count as clear too, so their colour is replaced;
                    // stronger ones keep their own.
                    if (p.w > 0.02f) continue;
                    vec3 sum(0.0f);
                    float weight = 0.0f;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= m_w || ny >= m_h) continue;
                            const vec4& q = m_px[static_cast<size_t>(ny * m_w + nx)];
                            // The floor gives clear neighbours a little weight: painted ones
                            // dominate beside an edge, and further out, where all are clear, it
                            // becomes a plain average. It also keeps the sum above zero.
                            const float wq = std::max(q.w, 0.001f);
                            sum += vec3(q) * wq;
                            weight += wq;
                        }
                    // Alpha is kept, so the visible shape does not grow.
                    if (weight > 0.0f) p = vec4(sum / weight, p.w);
                }
            m_px = std::move(next);
        }
    }

    int m_w, m_h;
    std::vector<vec4> m_px;
};

const vec4 White(1.0f);

// Takes 0xRRGGBB: 0xFFA41C gives 255, 164 and 28, each divided by 255. Bits above the low 24 are
// ignored.
vec4 Hex(unsigned rgb, float a = 1.0f) {
    return vec4(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a);
}

// `name` becomes the file name without its extension, and `draw` works in pixel coordinates of a w
// by h picture.
struct Sprite {
    std::string name;
    int w, h;
    std::function<void(Picture&)> draw;
};

std::vector<Sprite> Sprites() {
    // The middle of a 128-pixel picture. The lambdas capture it by value because they run after
    // this function has returned.
    const vec2 c(64.0f);
    return {
        // Panels and buttons: sliced with a border of 44 pixels (radius 40).
        {"rounded", 96, 96, [](Picture& p) { p.Fill([](vec2 q) { return Box(q, vec2(48), vec2(47), 40); }, White); }},
        {"rounded_outline", 96, 96,
         [](Picture& p) {
             // The absolute distance less 3.5 leaves a band 7 pixels wide astride the box's edge.
             // That edge runs from 4 to 92, so the band reaches 0.5 and 95.5, just inside the
             // picture.
             p.Fill([](vec2 q) { return std::abs(Box(q, vec2(48), vec2(44), 38)) - 3.5f; }, White);
         }},
        // A soft shadow: sliced with a border of 64.
        {"shadow", 128, 128,
         [](Picture& p) {
             p.Soft(
                 [](vec2 q) {
                     const float d = Box(q, vec2(64), vec2(36), 24);
                     // Full strength from 10 pixels inside the box, fading to nothing 24 pixels
                     // outside. The box spans 28 to 100, so the shadow ends at 4 and 124, before
                     // the picture's border.
                     return 0.55f * (1.0f - std::clamp((d + 10.0f) / 34.0f, 0.0f, 1.0f));
                 },
                 White);
         }},
        {"circle", 128, 128, [c](Picture& p) { p.Fill([c](vec2 q) { return Circle(q, c, 62); }, White); }},
        {"circle_outline", 128, 128,
         [c](Picture& p) { p.Fill([c](vec2 q) { return std::abs(Circle(q, c, 56)) - 6.0f; }, White); }},
        {"glow", 256, 256,
         [](Picture& p) {
             // Squaring makes the light die away gently at the rim: halfway out, t is 0.5 and
             // alpha 0.25.
             p.Soft([](vec2 q) { const float t = 1.0f - glm::length(q - vec2(128)) / 128.0f; return t <= 0 ? 0.0f : t * t; }, White);
         }},
        {"rays", 512, 512,
         [](Picture& p) {
             const vec2 m(256);
             p.Soft(
                 [m](vec2 q) {
                     const vec2 d = q - m;
                     const float r = glm::length(d);
                     // Leaves out the middle, where the angle is unsteady, and keeps the base of
                     // the power below positive.
                     if (r > 255.0f || r < 1.0f) return 0.0f;
                     const float wedge = 2.0f * Pi / 14.0f;
                     // The added turn keeps the angle from being negative, since fmod would keep a
                     // minus sign and break the 0 to 1 range.
                     float a = std::fmod(std::atan2(d.y, d.x) + 2.0f * Pi, wedge) / wedge;  // 0..1 across a wedge
                     const float edge = std::abs(a - 0.5f) * wedge * r;                     // pixels from the ray's middle
                     // Grows with r, so each ray widens outward and fills 44% of its wedge; `edge`
                     // is in pixels too, which keeps the soft side one pixel wide at any radius.
                     const float halfWidth = 0.22f * wedge * r;
                     const float inRay = std::clamp(halfWidth - edge + 0.5f, 0.0f, 1.0f);
                     const float fade = std::pow(1.0f - r / 256.0f, 1.3f);
                     return inRay * fade;
                 },
                 White);
         }},
        {"star", 128, 128,
         [c](Picture& p) {
             // Moved down 4 because the top point reaches 56 from the centre but the lower two
             // only about 45. Taking 3 off the distance below grows the star and rounds its
             // points.
             const auto v = Star(c + vec2(0, 4), 56, 24, 5);
             p.Fill([v](vec2 q) { return Polygon(q, v) - 3.0f; }, White);
         }},
        {"star_gold", 128, 128,
         [c](Picture& p) {
             const auto v = Star(c + vec2(0, 4), 58, 25, 5);
             p.Fill([v](vec2 q) { return Polygon(q, v) - 3.0f; },
                    [](vec2 q) { return glm::mix(Hex(0xFFE066), Hex(0xFFA41C), std::clamp((q.y - 8.0f) / 112.0f, 0.0f, 1.0f)); });
             // A smaller pale star at 35% over the gradient, so it must be painted second.
             const auto inner = Star(c + vec2(0, 4), 40, 17, 5);
             p.Fill([inner](vec2 q) { return Polygon(q, inner) - 2.0f; }, Hex(0xFFF3B0, 0.35f));
         }},
        {"gear", 128, 128,
         [c](Picture& p) {
             p.Fill(
                 [c](vec2 q) {
                     float d = Circle(q, c, 38);
                     for (int i = 0; i < 8; ++i) {
                         const float a = i * Pi / 4;
                         const vec2 dir(std::cos(a), std::sin(a));
                         // Turns the point into the tooth's own axes, outward and sideways, so one
                         // box serves all eight. It spans 30 to 58 outward, overlapping the disc
                         // of radius 38 so that no gap shows.
                         const vec2 local(glm::dot(q - c, dir), glm::dot(q - c, vec2(-dir.y, dir.x)));
                         d = Union(d, Box(local, vec2(44, 0), vec2(14, 10), 3));
                     }
                     return Cut(d, Circle(q, c, 17));
                 },
                 White);
         }},
        {"sound", 128, 128,
         [](Picture& p) {
             const std::vector<vec2> speaker = {{22, 50}, {44, 50}, {70, 26}, {70, 102}, {44, 78}, {22, 78}};
             p.Fill([speaker](vec2 q) { return Polygon(q, speaker) - 3.0f; }, White);
             // Angle 0 points right, so a range even about it opens away from the speaker; both
             // waves share a centre.
             p.Fill([](vec2 q) { return Arc(q, vec2(70, 64), 22, 8, -0.8f, 0.8f); }, White);
             p.Fill([](vec2 q) { return Arc(q, vec2(70, 64), 40, 8, -0.85f, 0.85f); }, White);
         }},
        {"vibro", 128, 128,
         [](Picture& p) {
             p.Fill([](vec2 q) { return std::abs(Box(q, vec2(64), vec2(24, 42), 9)) - 4.5f; }, White);
             p.Fill([](vec2 q) { return Segment(q, vec2(56, 92), vec2(72, 92), 3.5f); }, White);
             for (float side : {-1.0f, 1.0f})
                 p.Fill(
                     [side](vec2 q) {
                         // The sign mirrors the zigzag about x = 64: x0 and x1 are 26 and 16 on
                         // the left, 102 and 112 on the right.
                         const float x0 = 64 + side * 38, x1 = 64 + side * 48;
                         return Union(Segment(q, vec2(x0, 40), vec2(x1, 52), 4), Union(Segment(q, vec2(x1, 52), vec2(x0, 64), 4),
                                                                                       Segment(q, vec2(x0, 64), vec2(x1, 76), 4)));
                     },
                     White);
         }},
        {"slash", 128, 128,
         [](Picture& p) {
             p.Fill([](vec2 q) { return Segment(q, vec2(22, 22), vec2(106, 106), 8); }, White);
         }},
        // The best run's ghost: a sheet with a wavy hem and two eyes.
        {"ghost", 128, 128,
         [](Picture& p) {
             p.Fill(
                 [](vec2 q) {
                     float d = Union(Circle(q, vec2(64, 54), 36), Box(q, vec2(64, 80), vec2(36, 28), 2));
                     // The body ends at y = 108 and these discs reach up to 102, so each bites 6
                     // pixels out of the hem.
                     for (float x : {52.0f, 76.0f, 100.0f}) d = Cut(d, Circle(q, vec2(x, 112), 10));
                     return d;
                 },
                 White);
             // Cut out after the body is filled, so whatever lies behind the sprite shows through
             // the eyes.
             p.Erase([](vec2 q) { return Union(Circle(q, vec2(50, 52), 8), Circle(q, vec2(78, 52), 8)); });
         }},
        {"play", 128, 128,
         [](Picture& p) {
             const std::vector<vec2> tri = {{40, 26}, {104, 64}, {40, 102}};
             p.Fill([tri](vec2 q) { return Polygon(q, tri) - 6.0f; }, White);
         }},
        {"video", 128, 128,
         [](Picture& p) {
             const std::vector<vec2> lens = {{80, 64}, {116, 40}, {116, 88}};
             p.Fill([lens](vec2 q) { return Union(Box(q, vec2(50, 64), vec2(38, 28), 10), Polygon(q, lens) - 4.0f); }, White);
             // Erased last, so the play mark is a hole through the camera's body.
             p.Erase([](vec2 q) {
                 const std::vector<vec2> tri = {{40, 50}, {64, 64}, {40, 78}};
                 return Polygon(q, tri) - 2.0f;
             });
         }},
        {"check", 128, 128,
         [](Picture& p) {
             p.Fill([](vec2 q) { return Union(Segment(q, vec2(26, 66), vec2(52, 92), 11), Segment(q, vec2(52, 92), vec2(102, 36), 11)); },
                    White);
         }},
        {"close", 128, 128,
         [](Picture& p) {
             p.Fill([](vec2 q) { return Union(Segment(q, vec2(34, 34), vec2(94, 94), 10), Segment(q, vec2(94, 34), vec2(34, 94), 10)); },
                    White);
         }},
        {"restart", 128, 128,
         [c](Picture& p) {
             // Runs clockwise from just right of the top to the upper left, leaving a gap of about
             // 50 degrees. The head below covers the arc's start, its tip level with the middle of
             // the stroke.
             p.Fill([c](vec2 q) { return Arc(q, c, 38, 16, -0.55f * Pi + 0.25f, 1.25f * Pi); }, White);
             const std::vector<vec2> head = {{58, 6}, {58, 46}, {84, 26}};
             p.Fill([head](vec2 q) { return Polygon(q, head) - 2.0f; }, White);
         }},
        {"next", 128, 128,
         [](Picture& p) {
             p.Fill([](vec2 q) { return Union(Segment(q, vec2(48, 28), vec2(86, 64), 11), Segment(q, vec2(86, 64), vec2(48, 100), 11)); },
                    White);
         }},
        {"arrow_up", 128, 128,
         [](Picture& p) {
             p.Fill([](vec2 q) {
                 return Union(Segment(q, vec2(64, 30), vec2(64, 104), 9),
                              Union(Segment(q, vec2(64, 26), vec2(34, 58), 9), Segment(q, vec2(64, 26), vec2(94, 58), 9)));
             },
                    White);
         }},
        {"arrow_glide", 128, 128,
         [](Picture& p) {
             // Down and forward: the glide.
             p.Fill([](vec2 q) {
                 return Union(Segment(q, vec2(24, 40), vec2(96, 88), 9),
                              Union(Segment(q, vec2(100, 90), vec2(58, 96), 9), Segment(q, vec2(100, 90), vec2(92, 50), 9)));
             },
                    White);
         }},
        {"hand", 128, 128,
         [](Picture& p) {
             // A hand pointing up with its index finger, the others folded.
             p.Fill([](vec2 q) {
                 float d = Segment(q, vec2(58, 20), vec2(58, 70), 11);
                 d = Union(d, Box(q, vec2(70, 90), vec2(28, 24), 14));
                 d = Union(d, Segment(q, vec2(78, 60), vec2(78, 74), 10));
                 d = Union(d, Segment(q, vec2(96, 66), vec2(96, 80), 9));
                 d = Union(d, Segment(q, vec2(44, 84), vec2(30, 66), 9));
                 return d;
             },
                    White);
         }},
        {"social", 128, 128,
         [c](Picture& p) {
             p.Fill([c](vec2 q) { return std::abs(Box(q, c, vec2(44), 22)) - 6.0f; }, White);
             p.Fill([c](vec2 q) { return std::abs(Circle(q, c, 20)) - 6.0f; }, White);
             p.Fill([](vec2 q) { return Circle(q, vec2(90, 38), 6); }, White);
         }},
        {"crystal", 128, 128,
         [](Picture& p) {
             // Named corners are shared between facets, so moving one keeps the neighbours joined.
             const vec2 tl(30, 34), tr(98, 34), r(118, 54), b(64, 120), l(10, 54), il(44, 54), ir(84, 54);
             struct Facet {
                 std::vector<vec2> v;
                 unsigned color;
             };
             const std::vector<Facet> facets = {
                 {{tl, tr, ir, il}, 0x9CF6FF}, {{tl, il, l}, 0x5FDCF3}, {{tr, r, ir}, 0x3FC1EC},
                 {{l, il, b}, 0x2EA7E6},      {{il, ir, b}, 0x53C9F4}, {{ir, r, b}, 0x1B7FD0},
             };
             // Growing each facet by 0.6 closes the seams. On a shared edge two half-covered
             // facets would give only 0.75 alpha; with the growth each covers it fully, and the
             // later one shows.
             for (const Facet& f : facets) p.Fill([f](vec2 q) { return Polygon(q, f.v) - 0.6f; }, Hex(f.color));
             p.Fill([](vec2 q) { return Segment(q, vec2(40, 44), vec2(56, 44), 2.5f); }, Hex(0xFFFFFF, 0.9f));
         }},
        // Confetti: a ribbon with a kink and a triangle (the circle and the star serve too).
        {"confetti_ribbon", 64, 128,
         [](Picture& p) {
             p.Fill([](vec2 q) { return Union(Segment(q, vec2(22, 14), vec2(42, 64), 11), Segment(q, vec2(42, 64), vec2(22, 114), 11)); },
                    White);
         }},
        {"confetti_triangle", 128, 128,
         [](Picture& p) {
             const std::vector<vec2> tri = {{64, 10}, {118, 112}, {10, 112}};
             p.Fill([tri](vec2 q) { return Polygon(q, tri) - 3.0f; }, White);
         }},
        // The skin's stage in the win window: a dusk sky, light behind the
        // hero, a shadow under it; white, black and every colour read on it.
        {"skin_backdrop", 256, 256,
         [](Picture& p) {
             p.Fill([](vec2 q) { return Box(q, vec2(128), vec2(127), 40); },
                    [](vec2 q) { return glm::mix(Hex(0x7A8AF0), Hex(0x35409E), std::clamp(q.y / 256.0f, 0.0f, 1.0f)); });
             p.Soft([](vec2 q) {
                 // Dividing by a pair of radii makes the falloff an ellipse, 118 across and 104
                 // down from its centre.
                 const float t = 1.0f - glm::length((q - vec2(128, 118)) / vec2(118, 104));
                 // The tile's own coverage masks the light, so it cannot spill past the rounded
                 // corners.
                 const float inTile = std::clamp(0.5f - Box(q, vec2(128), vec2(127), 40), 0.0f, 1.0f);
                 return t <= 0 ? 0.0f : 0.6f * t * t * inTile;
             },
                    Hex(0xC9D2FF));
             p.Soft([](vec2 q) {
                 const float t = 1.0f - glm::length((q - vec2(128, 206)) / vec2(84, 14));
                 // Doubling and capping t holds the shadow at 0.35 out to half its radius, then
                 // fades it evenly to the rim.
                 return t <= 0 ? 0.0f : 0.35f * std::min(1.0f, t * 2.0f);
             },
                    Hex(0x1B2260));
         }},
        {"ring_icon", 128, 128,
         [c](Picture& p) {
             p.Fill([c](vec2 q) { return std::abs(Circle(q, c, 44)) - 13.0f; },
                    [](vec2 q) {
                        const float t = std::clamp((q.y - 14.0f) / 100.0f, 0.0f, 1.0f);
                        return glm::mix(Hex(0xFFE27A), Hex(0xE59A12), t);
                    });
             // With y down these angles lie at the upper left. The stroke covers radii 48 to 52,
             // inside the ring's 31 to 57.
             p.Fill([c](vec2 q) { return Arc(q, c, 50, 4, -2.6f, -1.4f); }, Hex(0xFFF6C8, 0.9f));
         }},
    };
}

}  // namespace

// Exits with 0 when every picture was written, 1 when some failed and 2 for wrong arguments. The
// output folder must already exist.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ui_sprites <output folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    int failed = 0;
    for (const Sprite& s : Sprites()) {
        Picture pic(s.w, s.h);
        s.draw(pic);
        const std::string file = dir + "/" + s.name + ".png";
        // A failed file is reported and counted, and the rest are still drawn.
        if (!pic.Write(file)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
