#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

// A font rasterised once into a one-channel glyph atlas (Latin-1), laid out
// at any size by scaling.
class Font {
public:
    struct Glyph {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // in the atlas, v down
        glm::vec2 size{0.0f};                // pixels at the atlas size
        glm::vec2 bearing{0.0f};             // from the pen to the top left, y up
        float advance = 0.0f;
    };
    // A glyph placed on screen: pixels from the top left.
    struct Quad {
        glm::vec2 min, max;
        glm::vec2 uvMin, uvMax;
    };
    enum class Align { Left = 0, Center = 1, Right = 2 };

    // The game's font: the "font" path of the project settings, else the
    // system's DejaVu Sans Bold. Null (and one message) when none loads.
    static std::shared_ptr<Font> Default();
    // A font file of the system ("DejaVu Sans:style=Bold"): through fontconfig
    // on the desktop, the one packed with the page in the browser; empty when
    // not found.
    static std::string FindSystemFont(const std::string& pattern);

    bool Load(const std::string& file, int pixelSize = 56);
    const std::string& File() const { return m_file; }
    const Glyph* Find(uint32_t codepoint) const;
    int AtlasSize() const { return m_atlasSize; }  // its width
    int AtlasHeight() const { return m_atlasHeight; }
    const std::vector<uint8_t>& Atlas() const { return m_atlas; }
    float PixelSize() const { return static_cast<float>(m_pixelSize); }

    float LineWidth(std::string_view line, float size) const;
    float LineHeight(float size) const { return m_pixelSize > 0 ? m_lineHeight * size / static_cast<float>(m_pixelSize) : 0.0f; }
    // Lines of text in a box (screen pixels, top left to bottom right), centred
    // vertically and aligned horizontally; glyph quads are appended.
    void Layout(std::string_view text, float size, Align align, const glm::vec2& boxMin, const glm::vec2& boxMax,
                std::vector<Quad>& out) const;

private:
    std::string m_file;
    int m_pixelSize = 0;
    int m_atlasSize = 1024;
    int m_atlasHeight = 1024;
    float m_ascender = 0.0f, m_lineHeight = 0.0f;
    std::vector<uint8_t> m_atlas;
    std::unordered_map<uint32_t, Glyph> m_glyphs;
};
