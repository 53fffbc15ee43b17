/*
 * Rasterises a fixed set of characters with FreeType into one atlas and places text as textured
 * quads cut from it. Load fills the atlas and the glyph table at a single pixel size; Find,
 * LineWidth and Layout only read them, scaling by the wanted size over that pixel size. Default
 * keeps one shared font for the whole program and tries to load it once.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/app/Engine.h"

namespace {

// Decodes UTF-8; a bad byte reads as itself.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte tells how many bytes follow. For E2 80 A6 that is 2: the mask keeps 2 from the
    // lead, and six bits from each of the others make 0x2026. The string's end cuts a sequence
    // short.
    int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
    uint32_t cp = c & (0x3fU >> extra);
    if (extra == 0) return c;
    while (extra-- > 0 && i < s.size()) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3fU);
    return cp;
}

}  // namespace

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static bool tried = false;
    if (tried) return font;
    // Set before loading, so that a failure is remembered too: later calls return null without
    // another search or message.
    tried = true;
    std::string file;
    if (Engine::Exists() && Engine::Get().Settings().contains("font")) {
        file = Engine::Get().Settings()["font"].get<std::string>();
        if (!std::filesystem::path(file).is_absolute()) file = Engine::Get().AssetPath(file);
    } else {
        file = FindSystemFont("DejaVu Sans:style=Bold");
    }
    auto f = std::make_shared<Font>();
    if (file.empty() || !f->Load(file)) {
        std::fprintf(stderr, "updraft: no UI font (%s); text is not drawn\n", file.empty() ? "the system has none" : file.c_str());
        return font;
    }
    font = std::move(f);
    return font;
}

bool Font::Load(const std::string& file, int pixelSize) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) return false;
    FT_Face face = nullptr;
    // FreeType returns nonzero on failure. No member has been touched yet, so a font loaded
    // earlier stays as it was.
    if (FT_New_Face(lib, file.c_str(), 0, &face)) {
        FT_Done_FreeType(lib);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    m_file = file;
    m_pixelSize = pixelSize;
    m_atlas.assign(static_cast<size_t>(m_atlasSize * m_atlasSize), 0);
    m_glyphs.clear();
    // FreeType gives these metrics, and the advance below, in 1/64 pixel.
    m_ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    m_lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    // Two empty pixels around each glyph keep sampling at its edge from picking up a neighbour.
    const int pad = 2;
    int x = pad, y = pad, rowH = 0;
    auto add = [&](uint32_t cp) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER)) return;
        const FT_GlyphSlot g = face->glyph;
        const int w = static_cast<int>(g->bitmap.width), h = static_cast<int>(g->bitmap.rows);
        // Glyphs fill rows from left to right. At x = 1000 a glyph 30 wide would need 1032 of 1024
        // pixels, so it starts a new row below the tallest glyph of this one.
        if (x + w + pad > m_atlasSize) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        // A glyph that does not fit is not stored, so Find answers with '?' for it.
        if (y + h + pad > m_atlasSize) return;  // the atlas is full
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                m_atlas[static_cast<size_t>((y + row) * m_atlasSize + x + col)] =
                    g->bitmap.buffer[row * g->bitmap.pitch + col];
        Glyph glyph;
        // In pixels for now; in the atlas's units once its height is known.
        glyph.uvMin = {static_cast<float>(x), static_cast<float>(y)};
        glyph.uvMax = {static_cast<float>(x + w), static_cast<float>(y + h)};
        glyph.size = {static_cast<float>(w), static_cast<float>(h)};
        glyph.bearing = {static_cast<float>(g->bitmap_left), static_cast<float>(g->bitmap_top)};
        glyph.advance = static_cast<float>(g->advance.x) / 64.0f;
        m_glyphs[cp] = glyph;
        x += w + pad;
        rowH = std::max(rowH, h);
    };
    // The page's font is cut to these very characters (cmake/WebPage.cmake).
    for (uint32_t cp = 32; cp < 127; ++cp) add(cp);
    for (uint32_t cp = 160; cp < 256; ++cp) add(cp);
    for (uint32_t cp : {0x2013U, 0x2014U, 0x2026U, 0x20acU, 0x2605U, 0x2606U}) add(cp);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    // Only the rows the glyphs fill are kept (the atlas's memory is held twice,
    // here and by the GPU).
    m_atlasHeight = std::min(m_atlasSize, y + rowH + pad);
    // The width stays the same, so cutting off rows at the end moves no pixel.
    m_atlas.resize(static_cast<size_t>(m_atlasSize * m_atlasHeight));
    m_atlas.shrink_to_fit();
    const glm::vec2 scale(1.0f / static_cast<float>(m_atlasSize), 1.0f / static_cast<float>(m_atlasHeight));
    for (auto& [cp, glyph] : m_glyphs) {
        glyph.uvMin *= scale;
        glyph.uvMax *= scale;
    }
    return true;
}

const Font::Glyph* Font::Find(uint32_t codepoint) const {
    auto it = m_glyphs.find(codepoint);
    if (it != m_glyphs.end()) return &it->second;
    // Null is left only for a font that has no '?' either; callers then skip the character.
    it = m_glyphs.find('?');
    return it == m_glyphs.end() ? nullptr : &it->second;
}

float Font::LineWidth(std::string_view line, float size) const {
    const float k = m_pixelSize > 0 ? size / static_cast<float>(m_pixelSize) : 0.0f;
    float w = 0.0f;
    // NextCodepoint moves i on by at least one byte, so the loop has no step of its own.
    for (size_t i = 0; i < line.size();)
        if (const Glyph* g = Find(NextCodepoint(line, i))) w += g->advance * k;
    return w;
}

void Font::Layout(std::string_view text, float size, Align align, const glm::vec2& boxMin, const glm::vec2& boxMax,
                  std::vector<Quad>& out) const {
    if (m_pixelSize <= 0 || text.empty()) return;
    const float k = size / static_cast<float>(m_pixelSize);
    size_t lines = 1;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    const float lineH = m_lineHeight * k;
    // Centres the block of lines, then goes down by the ascender to the first baseline. In a box
    // from 0 to 100, two lines of height 20 with ascender 16 have baselines at 46 and 66.
    float baseline = (boxMin.y + boxMax.y) * 0.5f - lineH * static_cast<float>(lines) * 0.5f + m_ascender * k;
    size_t start = 0;
    // The <= gives text ending in a newline its empty last line, matching the count above; after
    // the last line start is size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const float w = LineWidth(line, size);
        float pen = align == Align::Left ? boxMin.x : align == Align::Right ? boxMax.x - w : (boxMin.x + boxMax.x - w) * 0.5f;
        for (size_t i = 0; i < line.size();) {
            const Glyph* g = Find(NextCodepoint(line, i));
            if (!g) continue;
            // A space has no bitmap: it adds no quad and only moves the pen.
            if (g->size.x > 0.0f && g->size.y > 0.0f) {
                Quad q;
                // The bearing points up while screen y grows downwards, hence the minus.
                q.min = {pen + g->bearing.x * k, baseline - g->bearing.y * k};
                q.max = q.min + g->size * k;
                q.uvMin = g->uvMin;
                q.uvMax = g->uvMax;
                out.push_back(q);
            }
            pen += g->advance * k;
        }
        baseline += lineH;
        start = end + 1;
    }
}
