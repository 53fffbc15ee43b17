#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct Gradient;

// What a screenshot of the game must show, shared by the window and browser tests.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    glm::ivec3 At(int x, int y) const {
        const size_t i = static_cast<size_t>((y * width + x) * 3);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // The share of pixels in the box from `boxMin` to `boxMax` that pass `test`.
    float Share(glm::vec2 boxMin, glm::vec2 boxMax, const std::function<bool(glm::ivec3)>& test) const;
};

// A window's white card.
bool IsWhite(glm::ivec3 c);

// The picture in a PNG file; empty when it does not load.
Picture LoadPicture(const std::string& file);

glm::ivec3 ToBytes(const glm::vec4& c);
bool Near(const glm::ivec3& a, const glm::ivec3& b, int tolerance);

// Sky: wherever the picture shows sky its colour is the gradient's at that
// height; it must show so in the top rows and down through several bands,
// and the gradient must change over them. Empty when so, else what is wrong.
std::string CheckSky(const Picture& shot, const Gradient& sky);

// The share of warm (the hero's suit) pixels in the 7x7 square around a point.
float WarmShare(const Picture& shot, glm::vec2 at);

// Text in a screen box: glyph strokes, not a filled box: some white, mostly
// not, and edges along its middle row for each of its (up to six counted)
// glyphs. Empty when so, else what is wrong.
std::string CheckLettering(const Picture& shot, glm::vec2 boxMin, glm::vec2 boxMax, int glyphs = 6);
