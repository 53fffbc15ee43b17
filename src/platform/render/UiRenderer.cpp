/*
 * Turns the widget trees of the chosen canvases into one list of coloured, textured triangles and
 * draws it in batches. Draw picks and sorts the canvases, then DrawNode walks each tree and hands
 * rectangles to AddQuad, directly for plain pictures and glyphs and through AddSliced for bordered
 * ones. Vertices are put in screen pixels on the CPU, so one matrix per canvas is enough on the
 * GPU. Init must run before the first Draw, and the vectors are members so that their storage is
 * reused from one draw to the next.
 */
#include "platform/render/UiRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <utility>

#include "platform/render/Camera.h"
#include "platform/render/EnabledList.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/Shaders.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiRect.h"

// The GL context that made these objects must still be current here. A renderer that never ran
// Init or drew text holds zeros and skips the calls.
UiRenderer::~UiRenderer() {
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_fontTexture) glDeleteTextures(1, &m_fontTexture);
}

namespace {

// Screen pixels (y down) to clip space, at a depth.
glm::mat4 PixelsToClip(const glm::vec2& screen, float depth) {
    // On an 800 by 600 screen, pixel (0, 0) maps to (-1, 1) and pixel (800, 600) to (1, -1).
    glm::mat4 m(1.0f);
    m[0][0] = 2.0f / screen.x;
    m[1][1] = -2.0f / screen.y;
    // The vertex's own z drops out, so `depth` alone sets the depth of the whole canvas.
    m[2][2] = 0.0f;
    m[3] = glm::vec4(-1.0f, 1.0f, depth, 1.0f);
    return m;
}

}  // namespace

void UiRenderer::Init(const GlProgram& sprites) {
    // Only the address is kept, so the program must outlive this renderer's draws.
    m_program = &sprites;
    m_matrixLoc = sprites.Uniform("uViewProj");
    m_textureLoc = sprites.Uniform("uTexture");
    m_modeLoc = sprites.Uniform("uMode");
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this call, so m_vbo has to be bound before
    // the attributes are described. Attributes 0, 1 and 2 must match the sprite shader's inputs.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    m_vertices.reserve(4096);
    m_glyphs.reserve(256);
}

Font* UiRenderer::TextFont() {
    // Found and rasterised when the first label is drawn, not at start.
    if (!m_fontTried) {
        // Set before the search, so a missing font is looked for once and not again for each
        // label. Callers then get null and skip the text.
        m_fontTried = true;
        m_font = Font::Default();
        if (m_font) m_fontTexture = GlTextureCache::MakeAlpha(m_font->Atlas().data(), m_font->AtlasSize(), m_font->AtlasHeight());
    }
    return m_font.get();
}

void UiRenderer::AddQuad(const glm::mat4& toScreen, const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin,
                         const glm::vec2& uvMax, const glm::vec4& top, const glm::vec4& bottom, GLuint texture, int mode) {
    // Joins the last batch when texture and mode match, which keeps the painting order while
    // saving draw calls. Batches below m_batchFloor belong to earlier canvases and must not grow,
    // since those may be drawn with another matrix.
    if (m_batches.size() <= m_batchFloor || m_batches.back().texture != texture || m_batches.back().mode != mode)
        m_batches.push_back({texture, mode, static_cast<GLint>(m_vertices.size()), 0});
    auto at = [&](float x, float y) { return glm::vec2(toScreen * glm::vec4(x, y, 0.0f, 1.0f)); };
    // In the widget's space y runs up; the picture's v runs down from its top.
    const Vertex a{at(min.x, max.y), uvMin, top}, b{at(max.x, max.y), {uvMax.x, uvMin.y}, top};
    const Vertex c{at(max.x, min.y), uvMax, bottom}, d{at(min.x, min.y), {uvMin.x, uvMax.y}, bottom};
    // Two triangles, a-b-c and a-c-d, sharing the diagonal from top left to bottom right. Their
    // winding can flip with the widget's transform, and Draw turns face culling off.
    for (const Vertex& v : {a, b, c, a, c, d}) m_vertices.push_back(v);
    m_batches.back().count += 6;
}

// Cuts the rectangle into a grid of three by three and emits up to nine quads. The sprite must
// have a texture with a size above zero, as the border is divided by it.
void UiRenderer::AddSliced(const glm::mat4& toScreen, const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin,
                           const glm::vec2& uvMax, const Image& img, const glm::vec4& top, const glm::vec4& bottom,
                           GLuint texture) {
    const Sprite& s = img.m_sprite;
    const glm::vec2 tex(static_cast<float>(s.texture->width), static_cast<float>(s.texture->height));
    // Border: left, bottom, right, top, in sprite pixels; shrunk together when the rect is smaller.
    glm::vec4 b = glm::max(img.m_border, glm::vec4(0.0f)) * img.m_borderScale;
    const glm::vec2 size = max - min;
    // Borders wider than the rectangle shrink in proportion: 30 + 30 in a width of 40 gives a
    // factor of 2/3, so each becomes 20 and the middle column has no width left. The second test
    // avoids dividing by zero.
    const float kx = b.x + b.z > size.x && b.x + b.z > 0.0f ? size.x / (b.x + b.z) : 1.0f;
    const float ky = b.y + b.w > size.y && b.y + b.w > 0.0f ? size.y / (b.y + b.w) : 1.0f;
    b *= glm::vec4(kx, ky, kx, ky);
    // Taken from the unscaled border: m_borderScale and the shrinking change the size on screen,
    // not which part of the picture is shown.
    const glm::vec4 uvBorder = glm::max(img.m_border, glm::vec4(0.0f)) / glm::vec4(tex.x, tex.y, tex.x, tex.y);
    const float xs[4] = {min.x, min.x + b.x, max.x - b.z, max.x};
    const float us[4] = {uvMin.x, uvMin.x + uvBorder.x, uvMax.x - uvBorder.z, uvMax.x};
    // Rows from the bottom up; v runs down from the picture's top.
    const float ys[4] = {min.y, min.y + b.y, max.y - b.w, max.y};
    const float vs[4] = {uvMax.y, uvMax.y - uvBorder.y, uvMin.y + uvBorder.w, uvMin.y};
    // The gradient runs over the full height, so each row takes the colours at its own two edges
    // and the three rows join without a step.
    auto colorAt = [&](float y) { return size.y > 0.0f ? glm::mix(bottom, top, (y - min.y) / size.y) : top; };
    for (int row = 0; row < 3; ++row) {
        if (ys[row + 1] - ys[row] <= 0.0f) continue;
        for (int col = 0; col < 3; ++col) {
            // Columns without width are left out, such as a side with no border or a middle
            // squeezed to nothing.
            if (xs[col + 1] - xs[col] <= 0.0f) continue;
            AddQuad(toScreen, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row + 1]}, {us[col + 1], vs[row]},
                    colorAt(ys[row + 1]), colorAt(ys[row]), texture, Shaders::SpritePicture);
        }
    }
}

// Tints first, then greys; alpha passes through. Greyed white ends at 0.92 and greyed black at
// 0.12, so contrast shrinks at both ends.
glm::vec4 UiRenderer::Look::Of(const glm::vec4& color) const {
    glm::vec3 rgb = glm::vec3(color) * tint;
    // Greyed: the colour gone, a little lighter, so it reads as off rather than dirty.
    if (greyed) rgb = glm::mix(rgb, glm::vec3(glm::dot(rgb, glm::vec3(0.3f, 0.59f, 0.11f))), 0.9f) * 0.8f + 0.12f;
    return glm::vec4(rgb, color.w);
}

void UiRenderer::DrawNode(const Node& node, const glm::vec2& screen, GlTextureCache& textures, const Look& parent) {
    // An inactive node ends the walk here, and its whole subtree goes undrawn.
    if (!node.ActiveInHierarchy()) return;
    // A control's look (pressed, not interactable) shows on everything drawn under it.
    const UiControl* control = node.GetComponent<UiControl>();
    // Looks add up on the way down: tints multiply, and once a control is greyed, nothing below it
    // can undo that.
    const Look look{parent.tint * (control ? control->Tint() : 1.0f), parent.greyed || (control && !control->interactable())};
    // A node without a rectangle draws nothing itself, but its children are still visited.
    if (UiRect* rect = node.GetComponent<UiRect>()) {
        const Canvas* canvas = rect->FindCanvas();
        const float k = canvas ? canvas->ScaleFactor(screen) : 1.0f;
        // Own space -> canvas units -> screen pixels (y down).
        const glm::mat4 toScreen = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, screen.y, 0.0f)) *
                                   glm::scale(glm::mat4(1.0f), glm::vec3(k, -k, 1.0f)) * rect->CanvasMatrix(screen);
        const UiRect::Box local = rect->LocalRect(screen);
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
            const Component* c = node.ComponentAt(i);
            if (!c->IsEnabled()) continue;
            if (const auto* img = dynamic_cast<const Image*>(c)) {
                const glm::vec4 color = img->m_color;
                if (color.w <= 0.0f || img->m_fillAmount <= 0.0f) continue;
                glm::vec2 uvMin(0.0f), uvMax(1.0f);
                const Sprite& s = img->m_sprite;
                if (s.IsSet() && s.texture->width > 0 && s.texture->height > 0) {
                    const float tw = static_cast<float>(s.texture->width), th = static_cast<float>(s.texture->height);
                    // The sprite's rect counts y from the bottom while v runs from the top. In a
                    // texture 100 high, a rect with y = 20 and height 30 covers v from 0.5 to 0.8.
                    uvMin = {s.rect.x / tw, 1.0f - (s.rect.y + s.rect.w) / th};
                    uvMax = {(s.rect.x + s.rect.z) / tw, 1.0f - s.rect.y / th};
                }
                const GLuint tex = s.IsSet() ? textures.Get(s.texture) : textures.White();
                const Material* mat = img->m_material.get();
                const bool background = mat && mat->shader == "background";
                // The background's two colours multiply the image's own colour, and the look is
                // applied last.
                const glm::vec4 top = look.Of(background ? color * mat->GetColor("_Color1") : color);
                const glm::vec4 bottom = look.Of(background ? color * mat->GetColor("_Color0") : color);
                if (img->m_type == Image::Type::Sliced && s.IsSet()) {
                    AddSliced(toScreen, local.min, local.max, uvMin, uvMax, *img, top, bottom, tex);
                    // A sliced image is drawn whole: a fill amount between 0 and 1 does not
                    // shorten it.
                    continue;
                }
                glm::vec2 max = local.max;
                // Width and u are cut by the same share, so the picture is cropped from the right
                // and not squeezed: at 0.25, a width of 200 shows its first 50 units with the
                // first quarter of the texture.
                const float fill = std::min(img->m_fillAmount, 1.0f);
                max.x = local.min.x + (local.max.x - local.min.x) * fill;
                uvMax.x = uvMin.x + (uvMax.x - uvMin.x) * fill;
                AddQuad(toScreen, local.min, max, uvMin, uvMax, top, bottom, tex, Shaders::SpritePicture);
            } else if (const auto* label = dynamic_cast<const TextLabel*>(c)) {
                if (label->m_text.empty() || label->m_color.w <= 0.0f || !TextFont()) continue;
                // Glyphs are laid out in pixels of the label's own space (its scale included), y down
                // from its top left, then drawn through the same transform as a picture.
                const float ppu = std::max(glm::length(glm::vec3(toScreen[1])), 1e-4f);
                // Layout works at the final pixel size, with `ppu` screen pixels to one local
                // unit. toLocal divides by it again, so toScreen does not apply the scale twice.
                const glm::vec2 box = local.Size() * ppu;
                m_glyphs.clear();
                m_font->Layout(label->m_text, label->m_fontSize * ppu, static_cast<Font::Align>(label->m_align),
                               glm::vec2(0.0f), box, m_glyphs);
                auto toLocal = [&](const glm::vec2& p) { return glm::vec2(local.min.x + p.x / ppu, local.max.y - p.y / ppu); };
                auto glyphs = [&](const glm::vec2& offset, const glm::vec4& color) {
                    for (const Font::Quad& q : m_glyphs) {
                        // Glyph boxes have y down and AddQuad wants y up, so the box's max.y
                        // becomes the lower edge.
                        const glm::vec2 lo = toLocal(glm::vec2(q.min.x, q.max.y)) + offset;
                        const glm::vec2 hi = toLocal(glm::vec2(q.max.x, q.min.y)) + offset;
                        AddQuad(toScreen, lo, hi, q.uvMin, q.uvMax, color, color, m_fontTexture, Shaders::SpriteGlyphs);
                    }
                };
                // Drawn before the text so that it lies beneath. Its alpha is multiplied by the
                // label's, so both fade together; the control's look is not applied to it.
                if (label->m_shadowColor.w > 0.0f)
                    glyphs(label->m_shadowOffset, glm::vec4(glm::vec3(label->m_shadowColor), label->m_shadowColor.w * label->m_color.w));
                glyphs(glm::vec2(0.0f), look.Of(label->m_color));
            }
        }
    }
    // Children come after the node's own components and so paint over them, in child order.
    for (size_t i = 0; i < node.ChildCount(); ++i) DrawNode(*node.Child(i), screen, textures, look);
}

void UiRenderer::Draw(const glm::vec2& screen, GlTextureCache& textures, Canvas::RenderMode mode, const Camera* camera) {
    // Cleared here and not after drawing, because LastVertexCount and LastDrawCalls read these
    // lists between draws.
    m_vertices.clear();
    m_batches.clear();
    m_batchFloor = 0;
    m_canvases.clear();
    for (Canvas* c : EnabledList<Canvas>::All()) {
        const bool onCamera = c->m_renderMode == Canvas::RenderMode::ScreenSpaceCamera && camera;
        // A camera canvas without a camera counts as an overlay and joins that pass. The camera
        // pass then finds no canvas and returns early, so `camera` is not null where it is used
        // below.
        if (onCamera == (mode == Canvas::RenderMode::ScreenSpaceCamera)) m_canvases.push_back(c);
    }
    // Insertion sort: stable, and it allocates nothing (there are few canvases).
    for (size_t i = 1; i < m_canvases.size(); ++i)
        for (size_t j = i; j > 0 && m_canvases[j - 1]->m_sortOrder > m_canvases[j]->m_sortOrder; --j)
            std::swap(m_canvases[j - 1], m_canvases[j]);
    if (m_canvases.empty()) return;

    m_program->Use();
    glUniform1i(m_textureLoc, 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target collects coverage: a half-transparent quad over
    // an opaque pixel leaves alpha at 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    if (mode == Canvas::RenderMode::ScreenSpaceCamera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Canvases are tested against the scene's depth but write none, so one canvas cannot hide
        // another and the sort order decides.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
        glUniformMatrix4fv(m_matrixLoc, 1, GL_FALSE, glm::value_ptr(PixelsToClip(screen, 0.0f)));
    }
    // Each canvas has its own batches: camera canvases differ in depth.
    for (const Canvas* c : m_canvases) {
        const size_t firstBatch = m_batches.size();
        m_batchFloor = firstBatch;
        DrawNode(*c->GetNode(), screen, textures, Look{});
        m_canvasRanges.push_back({c, firstBatch});
    }
    // An end marker: each canvas's batches stop where the next entry's begin, and the last canvas
    // needs one too.
    m_canvasRanges.push_back({nullptr, m_batches.size()});
    if (m_vertices.empty()) {
        m_canvasRanges.clear();
        return;
    }

    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const size_t bytes = m_vertices.size() * sizeof(Vertex);
    if (bytes > m_capacity) {
        // Twice the need is allocated, so a slowly growing interface does not reallocate each
        // frame. The buffer never shrinks.
        m_capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_vertices.data());
    for (size_t i = 0; i + 1 < m_canvasRanges.size(); ++i) {
        const Canvas* c = m_canvasRanges[i].canvas;
        if (mode == Canvas::RenderMode::ScreenSpaceCamera) {
            // Projects a point on the view's axis at the plane distance. Only its depth is used,
            // so the canvas still fills the screen at any distance.
            const glm::vec4 clip = camera->ProjectionMatrix(screen.x / screen.y) * glm::vec4(0.0f, 0.0f, c->m_planeDistance, 1.0f);
            // Past the far plane it would vanish; it stays at the far plane instead.
            const float depth = clip.w != 0.0f ? std::clamp(clip.z / clip.w, -1.0f, 1.0f) : 0.0f;
            glUniformMatrix4fv(m_matrixLoc, 1, GL_FALSE, glm::value_ptr(PixelsToClip(screen, depth)));
        }
        for (size_t b = m_canvasRanges[i].firstBatch; b < m_canvasRanges[i + 1].firstBatch; ++b) {
            const Batch& batch = m_batches[b];
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            glUniform1i(m_modeLoc, batch.mode);
            glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
        }
    }
    m_canvasRanges.clear();
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}
