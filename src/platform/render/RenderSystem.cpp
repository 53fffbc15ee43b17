/*
 * Draws a frame in a fixed order: the main camera's meshes, the effects, then the UI. Draw does
 * nothing until Init has built the programs and the one vertex buffer that UploadFx refills for
 * both effect batches. Depth, blend and culling state carries over from pass to pass, so moving a
 * pass means moving its state with it. With samples set, the frame goes into a multisampled
 * framebuffer that is resolved into the window at the end, which is where ReadPixels finds it.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>
#include <stb/stb_image_write.h>

#include "platform/render/Camera.h"
#include "platform/render/EnabledList.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Screen.h"
#include "platform/render/Shaders.h"
#include "platform/render/SpeedLines.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"

// Deletes GL objects, so the context must still be current here.
RenderSystem::~RenderSystem() {
    ReleaseSampledTarget();
    if (m_fxVbo) glDeleteBuffers(1, &m_fxVbo);
    if (m_fxVao) glDeleteVertexArrays(1, &m_fxVao);
}

// An early return leaves m_ready false, which keeps Draw idle after a failed start.
bool RenderSystem::Init(std::string& error) {
    if (!m_meshes.Init(error)) return false;
    if (!m_sprites.Build(Shaders::Versioned(Shaders::SpriteVertex).c_str(),
                         Shaders::Versioned(Shaders::SpriteFragment).c_str(), "sprites")) {
        error = m_sprites.Error();
        return false;
    }
    m_spriteViewProj = m_sprites.Uniform("uViewProj");
    m_spriteMode = m_sprites.Uniform("uMode");
    m_spriteTexture = m_sprites.Uniform("uTexture");
    m_ui.Init(m_sprites);
    glGenVertexArrays(1, &m_fxVao);
    glGenBuffers(1, &m_fxVbo);
    // The vertex array remembers the buffer bound at each glVertexAttribPointer call, so m_fxVbo
    // must be bound before them. Attributes 0, 1 and 2 match the locations in SpriteVertex.
    glBindVertexArray(m_fxVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_fxVbo);
    const GLsizei stride = sizeof(FxVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FxVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FxVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FxVertex, color)));
    glBindVertexArray(0);
    m_fxVertices.reserve(16384);
    m_ready = true;
    return true;
}

void RenderSystem::Draw() {
    if (!m_ready) return;
    m_stats = Stats{};
    const glm::vec2 screen = Screen::Size();
    const bool sampled = m_samples > 0 && BindSampledTarget(Screen::Width(), Screen::Height());
    glViewport(0, 0, Screen::Width(), Screen::Height());
    // glClear skips the depth buffer while the depth mask is off, so writing is switched on before
    // either clear.
    glDepthMask(GL_TRUE);
    const Camera* camera = Camera::Main();
    if (camera) {
        // The sky covers every pixel: only the depth needs clearing.
        glClear(GL_DEPTH_BUFFER_BIT);
        const glm::mat4 viewProj = camera->DrawViewProjection(screen);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // faces wind clockwise seen from outside
        m_meshes.Begin(*camera, viewProj, screen, m_stats);
        m_meshes.DrawSky(m_stats);
        m_meshes.DrawOpaque(m_stats);

        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
        // 0.5 = 0.75, where the colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still tested against the opaque depth but leave none of their own,
        // or a near one would hide a farther one drawn after it.
        glDepthMask(GL_FALSE);
        m_meshes.DrawBlended(m_stats);
        // Sprites and ribbons may show either side to the view, so culling stays off for them.
        glDisable(GL_CULL_FACE);
        DrawEffects(*camera, viewProj);
        glDepthMask(GL_TRUE);
        m_ui.Draw(screen, m_textures, Canvas::RenderMode::ScreenSpaceCamera, camera);
        m_stats.drawCalls += m_ui.LastDrawCalls();
    } else {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Overlay canvases are drawn with or without a main camera; the pointer is null in the second
    // case.
    m_ui.Draw(screen, m_textures, Canvas::RenderMode::ScreenSpaceOverlay, camera);
    m_stats.uiVertices = m_ui.LastVertexCount();
    m_stats.drawCalls += m_ui.LastDrawCalls();
    glBindVertexArray(0);
    // A multisampled resolve needs equal source and destination sizes. Both bindings then go back
    // to the window, because ReadPixels reads whatever framebuffer is bound for reading.
    if (sampled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_sampledFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, Screen::Width(), Screen::Height(), 0, 0, Screen::Width(), Screen::Height(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Counting before the test puts the first purge at the 600th drawn frame, not the first.
    if (++m_frames % 600 == 0) m_meshes.Purge();
}

// The off-screen picture, made again when the window's size changes.
bool RenderSystem::BindSampledTarget(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (m_sampledFbo && width == m_sampledWidth && height == m_sampledHeight) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_sampledFbo);
        return true;
    }
    // The old names must go first, as the calls below overwrite them.
    ReleaseSampledTarget();
    glGenFramebuffers(1, &m_sampledFbo);
    glGenRenderbuffers(1, &m_sampledColor);
    glGenRenderbuffers(1, &m_sampledDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_sampledColor);
    // Colour and depth need the same sample count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_sampledDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_sampledFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_sampledColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_sampledDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // The window is bound again before the release, so the caller that gets false draws
        // straight into it.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ReleaseSampledTarget();
        m_samples = 0;  // not on this driver: draw plain from now on
        return false;
    }
    m_sampledWidth = width;
    m_sampledHeight = height;
    return true;
}

// Skips names that are zero and zeroes them all afterwards, so a repeated call does nothing and no
// old size can match in BindSampledTarget.
void RenderSystem::ReleaseSampledTarget() {
    if (m_sampledFbo) glDeleteFramebuffers(1, &m_sampledFbo);
    if (m_sampledColor) glDeleteRenderbuffers(1, &m_sampledColor);
    if (m_sampledDepth) glDeleteRenderbuffers(1, &m_sampledDepth);
    m_sampledFbo = m_sampledColor = m_sampledDepth = 0;
    m_sampledWidth = m_sampledHeight = 0;
}

// Leaves the vertex array bound for the draw calls that follow. Storage grows to twice the need:
// 600 vertices make room for 1200, and counts up to that refill it in place. A second upload in
// the frame may overwrite the first, since GL finishes earlier draws as if with the data they were
// issued with.
void RenderSystem::UploadFx() {
    glBindVertexArray(m_fxVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_fxVbo);
    const size_t bytes = m_fxVertices.size() * sizeof(FxVertex);
    if (bytes > m_fxCapacity) {
        m_fxCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_fxCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_fxVertices.data());
}

// Fills the buffer twice: first the world sprites, drawn one by one for their textures, then
// trails, particles and speed lines in a single draw. Nothing is sorted by distance here, so list
// order decides what blends over what.
void RenderSystem::DrawEffects(const Camera& camera, const glm::mat4& viewProj) {
    FxView view;
    glm::quat facing;
    PoseHistory::DrawPoseOf(*camera.GetNode(), view.position, facing);
    view.right = facing * glm::vec3(1, 0, 0);
    view.up = facing * glm::vec3(0, 1, 0);
    view.forward = facing * glm::vec3(0, 0, 1);
    // The clock TrailRenderer::OnUpdate records with, so that point ages come out right.
    const double now = Engine::Exists() ? Engine::Get().GetClock().TimePrecise() : 0.0;

    m_sprites.Use();
    glUniformMatrix4fv(m_spriteViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(m_spriteTexture, 0);
    glActiveTexture(GL_TEXTURE0);

    // World sprites, each with its own picture, one world unit per 100 pixels.
    m_fxVertices.clear();
    for (const SpriteRenderer* s : EnabledList<SpriteRenderer>::All()) {
        const Sprite& sp = s->m_sprite;
        const glm::mat4 place = PoseHistory::DrawMatrixOf(*s->GetNode());
        // A 200 by 100 pixel rect with a centred pivot becomes 2 by 1 units, from (-1, -0.5) to
        // (1, 0.5).
        const float w = sp.rect.z / 100.0f, h = sp.rect.w / 100.0f;
        const glm::vec2 lo(-sp.pivot.x * w, -sp.pivot.y * h);
        auto at = [&](float x, float y) { return glm::vec3(place * glm::vec4(x, y, 0.0f, 1.0f)); };
        const glm::vec3 corner[4] = {at(lo.x, lo.y), at(lo.x + w, lo.y), at(lo.x + w, lo.y + h), at(lo.x, lo.y + h)};
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        // The rect counts up from the bottom while v falls towards the top: (0, 0, 64, 32) of a
        // 128 by 64 texture gives u from 0 to 0.5, and v from 1 at the bottom to 0.5. Without a
        // usable size the full 0 to 1 range stays.
        if (sp.IsSet() && sp.texture->width > 0 && sp.texture->height > 0) {
            const float tw = static_cast<float>(sp.texture->width), th = static_cast<float>(sp.texture->height);
            u0 = sp.rect.x / tw;
            u1 = (sp.rect.x + sp.rect.z) / tw;
            v0 = 1.0f - sp.rect.y / th;
            v1 = 1.0f - (sp.rect.y + sp.rect.w) / th;
        }
        // Corners 0 and 1 are the bottom; a "background" material runs from _Color0 there to _Color1 at the top.
        glm::vec4 bottom = s->m_color, top = s->m_color;
        if (const Material* m = s->m_material.get()) {
            const bool background = m->shader == "background";
            bottom *= background ? m->GetColor("_Color0") : m->color();
            top *= background ? m->GetColor("_Color1") : m->color();
        }
        const glm::vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        // Two triangles share the diagonal from corner 0 to corner 2. A sprite without a texture
        // also adds its six vertices, which the draw loop below counts on.
        for (int k : {0, 1, 2, 0, 2, 3}) m_fxVertices.push_back({corner[k], uv[k], k < 2 ? bottom : top});
    }
    if (!m_fxVertices.empty()) {
        UploadFx();
        glUniform1i(m_spriteMode, Shaders::SpritePicture);
        GLint first = 0;
        // Must visit the same sprites in the same order as the loop above: the third sprite's
        // vertices start at 12.
        for (const SpriteRenderer* s : EnabledList<SpriteRenderer>::All()) {
            glBindTexture(GL_TEXTURE_2D, m_textures.Get(s->m_sprite.texture));
            glDrawArrays(GL_TRIANGLES, first, 6);
            ++m_stats.drawCalls;
            first += 6;
        }
    }

    // The sprites' vertices are already in the GL buffer, so the vector can be reused.
    m_fxVertices.clear();
    for (const TrailRenderer* t : EnabledList<TrailRenderer>::All()) t->AppendGeometry(m_fxVertices, view, now);
    for (const ParticleEmitter* p : EnabledList<ParticleEmitter>::All()) p->AppendGeometry(m_fxVertices, view);
    for (const SpeedLines* s : EnabledList<SpeedLines>::All()) s->AppendGeometry(m_fxVertices, view);
    m_stats.fxVertices = m_fxVertices.size();
    if (m_fxVertices.empty()) return;
    UploadFx();
    // Ribbons pass u = 0.5, which reduces the disc's distance to |2v - 1|: solid up to two thirds
    // of the way from the centre line, then fading to nothing at the edge.
    glUniform1i(m_spriteMode, Shaders::SpriteSoftDisc);
    glBindTexture(GL_TEXTURE_2D, m_textures.White());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_fxVertices.size()));
    ++m_stats.drawCalls;
}

// Call it after Draw and before the buffers are swapped, as a swap leaves the back buffer's
// content undefined.
void RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    width = Screen::Width();
    height = Screen::Height();
    rgba.resize(static_cast<size_t>(width * height * 4));
    std::vector<uint8_t> row(static_cast<size_t>(width * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // OpenGL's rows run bottom up; pictures run top down.
    for (int y = 0; y < height / 2; ++y) {
        // Swaps rows from both ends inwards: with 5 rows, 0 and 4, then 1 and 3, while row 2
        // stays.
        uint8_t* a = rgba.data() + static_cast<size_t>(y * width * 4);
        uint8_t* b = rgba.data() + static_cast<size_t>((height - 1 - y) * width * 4);
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
    // Blending also writes alpha, which could make the saved picture see-through.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool RenderSystem::WriteScreenshot(const std::string& file) const {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ReadPixels(rgba, w, h);
    return stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}
