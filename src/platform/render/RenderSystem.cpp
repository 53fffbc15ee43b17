#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>
#include <stb/stb_image_write.h>

#include "platform/render/Camera.h"
#include "platform/render/EnabledList.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Screen.h"
#include "platform/render/Shaders.h"
#include "platform/render/SkyRenderer.h"
#include "platform/render/SpeedLines.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"

namespace {

// Whether a sphere touches the view volume of a view-projection matrix.
bool SphereVisible(const glm::mat4& m, const glm::vec3& c, float r) {
    const glm::vec4 rows[4] = {glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]), glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
                               glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2]), glm::vec4(m[0][3], m[1][3], m[2][3], m[3][3])};
    const glm::vec4 planes[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                                 rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    for (const glm::vec4& p : planes) {
        const float len = glm::length(glm::vec3(p));
        if (len <= 0.0f) continue;
        if ((glm::dot(glm::vec3(p), c) + p.w) / len < -r) return false;
    }
    return true;
}

}  // namespace

RenderSystem::~RenderSystem() {
    if (m_fxVbo) glDeleteBuffers(1, &m_fxVbo);
    if (m_fxVao) glDeleteVertexArrays(1, &m_fxVao);
    if (m_emptyVao) glDeleteVertexArrays(1, &m_emptyVao);
}

bool RenderSystem::Init(std::string& error) {
    const std::string litVertex = Shaders::LitVertex(), skyFragment = Shaders::SkyFragment();
    if (!m_lit.Build(litVertex.c_str(), Shaders::LitFragment, "lit")) {
        error = m_lit.Error();
        return false;
    }
    if (!m_sky.Build(Shaders::SkyVertex, skyFragment.c_str(), "sky")) {
        error = m_sky.Error();
        return false;
    }
    if (!m_fx.Build(Shaders::FxVertex, Shaders::FxFragment, "effects")) {
        error = m_fx.Error();
        return false;
    }
    if (!m_ui.Init(error)) return false;
    auto sky = [](const GlProgram& p) {
        return SkyUniforms{p.Uniform("uSkyColors"), p.Uniform("uSkyTimes"), p.Uniform("uSkyCount"), p.Uniform("uViewportHeight")};
    };
    m_litSky = sky(m_lit);
    m_skySky = sky(m_sky);
    m_litU = {m_lit.Uniform("uModel"),      m_lit.Uniform("uNormalMatrix"), m_lit.Uniform("uViewProj"),
              m_lit.Uniform("uTint"),       m_lit.Uniform("uGlow"),         m_lit.Uniform("uLightDir"),
              m_lit.Uniform("uLightColor"), m_lit.Uniform("uAmbientSky"),   m_lit.Uniform("uAmbientGround"),
              m_lit.Uniform("uCameraPos"),  m_lit.Uniform("uFog"),
              m_lit.Uniform("uBackground"), m_lit.Uniform("uBackColor0"),   m_lit.Uniform("uBackColor1"),
              m_lit.Uniform("uBackRange")};
    m_fxViewProj = m_fx.Uniform("uViewProj");
    m_fxTextured = m_fx.Uniform("uTextured");
    m_fxTexture = m_fx.Uniform("uTexture");
    glGenVertexArrays(1, &m_emptyVao);
    glGenVertexArrays(1, &m_fxVao);
    glGenBuffers(1, &m_fxVbo);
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

void RenderSystem::SetSky(const SkyUniforms& u, const Camera* camera, float viewportHeight) const {
    float colors[32] = {};
    float times[8] = {};
    int count = 0;
    const SkyRenderer* sky = camera ? camera->GetNode()->GetComponent<SkyRenderer>() : nullptr;
    if (sky && sky->IsEnabled())
        for (const auto& k : sky->m_gradient.keys) {
            if (count == 8) break;
            std::memcpy(colors + count * 4, glm::value_ptr(k.color), 4 * sizeof(float));
            times[count++] = k.t;
        }
    glUniform4fv(u.colors, 8, colors);
    glUniform1fv(u.times, 8, times);
    glUniform1i(u.count, count);
    glUniform1f(u.viewportHeight, viewportHeight);
}

void RenderSystem::Draw() {
    if (!m_ready) return;
    m_stats = Stats{};
    const glm::vec2 screen = Screen::Size();
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Camera* camera = Camera::Main();
    if (camera) {
        const glm::mat4 viewProj = camera->ViewProjection(screen);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // faces wind clockwise seen from outside
        DrawMeshes(*camera, viewProj, false);

        // The sky at the far plane, after the opaque meshes: only the pixels
        // they left empty are shaded (a software renderer feels every one).
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        m_sky.Use();
        SetSky(m_skySky, camera, screen.y);
        glBindVertexArray(m_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawMeshes(*camera, viewProj, true);
        glDisable(GL_CULL_FACE);
        DrawEffects(*camera, viewProj);
        glDepthMask(GL_TRUE);
        m_ui.Draw(screen, m_textures, Canvas::RenderMode::ScreenSpaceCamera, camera);
    }
    m_ui.Draw(screen, m_textures, Canvas::RenderMode::ScreenSpaceOverlay, camera);
    m_stats.uiVertices = m_ui.LastVertexCount();
    glBindVertexArray(0);
    if (++m_frames % 600 == 0) m_meshes.Purge();
}

void RenderSystem::DrawMeshes(const Camera& camera, const glm::mat4& viewProj, bool blended) {
    m_lit.Use();
    SetSky(m_litSky, &camera, Screen::Size().y);
    glUniformMatrix4fv(m_litU.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    const Light* light = Light::Main();
    const glm::vec3 dir = light ? light->Direction() : glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));
    const glm::vec3 lightColor = light ? glm::vec3(light->m_color) * light->m_intensity : glm::vec3(0.9f);
    const glm::vec3 ambSky = light ? glm::vec3(light->m_ambientSky) : glm::vec3(0.55f, 0.6f, 0.7f);
    const glm::vec3 ambGround = light ? glm::vec3(light->m_ambientGround) : glm::vec3(0.35f, 0.3f, 0.3f);
    glUniform3fv(m_litU.lightDir, 1, glm::value_ptr(dir));
    glUniform3fv(m_litU.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(m_litU.ambientSky, 1, glm::value_ptr(ambSky));
    glUniform3fv(m_litU.ambientGround, 1, glm::value_ptr(ambGround));
    const glm::vec3 camPos = camera.GetNode()->Position();
    glUniform3fv(m_litU.cameraPos, 1, glm::value_ptr(camPos));
    for (MeshRenderer* r : EnabledList<MeshRenderer>::All()) {
        const MeshFilter* filter = r->GetNode()->GetComponent<MeshFilter>();
        if (!filter || !filter->Mesh()) continue;
        const Material* mat = r->m_material.get();
        const glm::vec4 tint = mat ? mat->color() : glm::vec4(1.0f);
        if ((tint.w < 0.999f) != blended) continue;
        if (tint.w <= 0.0f) continue;
        const MeshData& mesh = *filter->Mesh();
        const glm::mat4 model = r->GetNode()->WorldMatrix();
        const glm::vec3 centre = glm::vec3(model * glm::vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1.0f));
        const glm::vec3 s = r->GetNode()->LossyScale();
        const float radius = glm::length(mesh.boundsMax - mesh.boundsMin) * 0.5f * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        if (!SphereVisible(viewProj, centre, radius)) {
            ++m_stats.meshesCulled;
            continue;
        }
        const GlMeshCache::Entry* gpu = m_meshes.Get(filter->Handle());
        if (!gpu) continue;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(m_litU.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(m_litU.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(m_litU.tint, 1, glm::value_ptr(tint));
        glUniform1f(m_litU.glow, mat ? mat->GetFloat("_Glow") : 0.0f);
        const bool background = mat && mat->shader == "background";
        glUniform1i(m_litU.background, background ? 1 : 0);
        if (background) {
            glUniform4fv(m_litU.backColor0, 1, glm::value_ptr(mat->GetColor("_Color0")));
            glUniform4fv(m_litU.backColor1, 1, glm::value_ptr(mat->GetColor("_Color1")));
            glUniform2f(m_litU.backRange, mesh.boundsMin.y, mesh.boundsMax.y);
        }
        const bool fog = r->m_receiveFog && camera.m_fogEnd > camera.m_fogStart;
        glUniform2f(m_litU.fog, fog ? camera.m_fogStart : 0.0f, fog ? camera.m_fogEnd : 0.0f);
        if (r->m_doubleSided) glDisable(GL_CULL_FACE);
        glBindVertexArray(gpu->vao);
        glDrawArrays(GL_TRIANGLES, 0, gpu->vertexCount);
        if (r->m_doubleSided) glEnable(GL_CULL_FACE);
        ++m_stats.meshesDrawn;
    }
}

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

void RenderSystem::DrawEffects(const Camera& camera, const glm::mat4& viewProj) {
    const Node* cam = camera.GetNode();
    FxView view;
    view.position = cam->Position();
    view.right = cam->Right();
    view.up = cam->Up();
    view.forward = cam->Forward();
    const double now = Engine::Exists() ? Engine::Get().GetClock().TimePrecise() : 0.0;

    m_fx.Use();
    glUniformMatrix4fv(m_fxViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(m_fxTexture, 0);
    glActiveTexture(GL_TEXTURE0);

    // World sprites, each with its own picture, one world unit per 100 pixels.
    m_fxVertices.clear();
    for (const SpriteRenderer* s : EnabledList<SpriteRenderer>::All()) {
        const Sprite& sp = s->m_sprite;
        const Node* n = s->GetNode();
        const float w = sp.rect.z / 100.0f, h = sp.rect.w / 100.0f;
        const glm::vec2 lo(-sp.pivot.x * w, -sp.pivot.y * h);
        const glm::vec3 corner[4] = {n->TransformPoint({lo.x, lo.y, 0}), n->TransformPoint({lo.x + w, lo.y, 0}),
                                     n->TransformPoint({lo.x + w, lo.y + h, 0}), n->TransformPoint({lo.x, lo.y + h, 0})};
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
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
        for (int k : {0, 1, 2, 0, 2, 3}) m_fxVertices.push_back({corner[k], uv[k], k < 2 ? bottom : top});
    }
    if (!m_fxVertices.empty()) {
        UploadFx();
        glUniform1i(m_fxTextured, 1);
        GLint first = 0;
        for (const SpriteRenderer* s : EnabledList<SpriteRenderer>::All()) {
            glBindTexture(GL_TEXTURE_2D, m_textures.Get(s->m_sprite.texture));
            glDrawArrays(GL_TRIANGLES, first, 6);
            first += 6;
        }
    }

    m_fxVertices.clear();
    for (const TrailRenderer* t : EnabledList<TrailRenderer>::All()) t->AppendGeometry(m_fxVertices, view, now);
    for (const ParticleEmitter* p : EnabledList<ParticleEmitter>::All()) p->AppendGeometry(m_fxVertices, view);
    for (const SpeedLines* s : EnabledList<SpeedLines>::All()) s->AppendGeometry(m_fxVertices, view);
    m_stats.fxVertices = m_fxVertices.size();
    if (m_fxVertices.empty()) return;
    UploadFx();
    glUniform1i(m_fxTextured, 0);
    glBindTexture(GL_TEXTURE_2D, m_textures.White());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_fxVertices.size()));
}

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
        uint8_t* a = rgba.data() + static_cast<size_t>(y * width * 4);
        uint8_t* b = rgba.data() + static_cast<size_t>((height - 1 - y) * width * 4);
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool RenderSystem::WriteScreenshot(const std::string& file) const {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ReadPixels(rgba, w, h);
    return stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}
