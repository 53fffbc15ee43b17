/*
 * Screenshots are judged by counting pixels whose colour passes a test and comparing the counts
 * with loose thresholds, so objects in front of the sky or blended glyph edges do not fail a
 * check. The two Check functions return an empty string on success and a reason otherwise. The
 * share functions give 0 when no pixel was inside the picture.
 */
#include "support/PictureChecks.h"

#include <algorithm>

#include <stb/stb_image.h>

#include "platform/math/Color.h"

Picture LoadPicture(const std::string& file) {
    Picture p;
    int comp = 0;
    // The last argument asks for three channels whatever the file holds, which At relies on when
    // it steps three bytes per pixel.
    unsigned char* px = stbi_load(file.c_str(), &p.width, &p.height, &comp, 3);
    if (!px) return Picture{};
    p.rgb.assign(px, px + static_cast<size_t>(p.width * p.height * 3));
    stbi_image_free(px);
    return p;
}

// Alpha is dropped and nothing is clamped: 0.2 becomes 51 and 1.0 becomes 255.
glm::ivec3 ToBytes(const glm::vec4& c) { return glm::ivec3(glm::round(glm::vec3(c) * 255.0f)); }

bool Near(const glm::ivec3& a, const glm::ivec3& b, int tolerance) {
    const glm::ivec3 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

std::string CheckSky(const Picture& shot, const Gradient& sky) {
    const int W = shot.width, H = shot.height;
    const int bands = 10;
    int matched[bands] = {}, samples[bands] = {};
    for (int y = 0; y < H; y += 2)
        for (int x = 0; x < W; x += 2) {
            // Integer division sorts rows into ten bands from the top: with H = 720, row 100 gives
            // 1000 / 720 = band 1.
            const int band = y * bands / H;
            ++samples[band];
            // Picture rows run downward while the gradient's top is at 1, so the row is flipped.
            // The half takes the middle of the pixel.
            const float tSky = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(H);
            if (Near(shot.At(x, y), ToBytes(sky.Evaluate(tSky)), 6)) ++matched[band];
        }
    if (matched[0] <= samples[0] / 5) return "the top rows are not the top of the sky gradient";
    int lowest = 0;
    for (int b = 0; b < bands; ++b)
        if (matched[b] > samples[b] / 50) lowest = b;
    if (lowest < 2) return "the sky gradient shows in too few rows";
    const glm::ivec3 top = ToBytes(sky.Evaluate(1.0f));
    // Sampled at the middle of the lowest band: band 4 gives 1 - 0.45 = 0.55.
    const glm::ivec3 low = ToBytes(sky.Evaluate(1.0f - (static_cast<float>(lowest) + 0.5f) / bands));
    if (Near(top, low, 20)) return "the sky over those rows should change colour";
    return {};
}

float WarmShare(const Picture& shot, glm::vec2 at) {
    int warm = 0, n = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
            // Pixels off the picture leave the count too, so a point near the edge is judged by
            // those that remain.
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            ++n;
            const glm::ivec3 c = shot.At(x, y);
            // Warm means red above blue by more than 90; green is not looked at.
            warm += c.x > c.z + 90 ? 1 : 0;
        }
    return n ? static_cast<float>(warm) / static_cast<float>(n) : 0.0f;
}

std::string CheckLettering(const Picture& shot, glm::vec2 boxMin, glm::vec2 boxMax, int glyphs) {
    int white = 0, total = 0, edges = 0;
    const int midY = static_cast<int>((boxMin.y + boxMax.y) * 0.5f);
    bool was = false;
    for (int y = std::max(0, static_cast<int>(boxMin.y)); y < std::min(shot.height, static_cast<int>(boxMax.y)); ++y)
        for (int x = std::max(0, static_cast<int>(boxMin.x)); x < std::min(shot.width, static_cast<int>(boxMax.x)); ++x) {
            const glm::ivec3 c = shot.At(x, y);
            const bool isWhite = c.x > 235 && c.y > 235 && c.z > 235;
            white += isWhite ? 1 : 0;
            ++total;
            if (y == midY) {
                // Counts each change between white and not white along the row, so one stroke with
                // background on both sides gives two. The box's first column only sets the
                // starting state.
                edges += (x > static_cast<int>(boxMin.x) && isWhite != was) ? 1 : 0;
                was = isWhite;
            }
        }
    const float share = total ? static_cast<float>(white) / static_cast<float>(total) : 0.0f;
    if (share <= 0.04f) return "no text in the box";
    if (share >= 0.5f) return "the box is filled, not lettered";
    // Each glyph crosses the middle row at least once: two edges.
    if (edges < 2 * std::min(glyphs, 6)) return "too few glyph strokes across the box";
    return {};
}

float Picture::Share(glm::vec2 boxMin, glm::vec2 boxMax, const std::function<bool(glm::ivec3)>& test) const {
    int hit = 0, n = 0;
    // The box is clipped to the picture, and its far row and column are left out.
    for (int y = std::max(0, static_cast<int>(boxMin.y)); y < std::min(height, static_cast<int>(boxMax.y)); ++y)
        for (int x = std::max(0, static_cast<int>(boxMin.x)); x < std::min(width, static_cast<int>(boxMax.x)); ++x) {
            ++n;
            hit += test(At(x, y)) ? 1 : 0;
        }
    return n ? static_cast<float>(hit) / static_cast<float>(n) : 0.0f;
}

bool IsWhite(glm::ivec3 c) { return c.x > 235 && c.y > 235 && c.z > 235; }
