#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/GlApi.h"
#include <glm/glm.hpp>

#include "platform/app/Engine.h"
#include "platform/render/FxVertex.h"
#include "platform/render/FxView.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/UiRenderer.h"

class Camera;

// Draws the scene into the current OpenGL 3.3 context after each frame: the
// main camera's sky, the meshes (flat shaded, one directional light, fog
// towards the sky), world sprites, particles, trails and speed lines, then
// the UI canvases. The drawable size is the Screen's.
class RenderSystem : public EngineSystem {
public:
    struct Stats {
        int meshesDrawn = 0;
        int meshesCulled = 0;
        size_t fxVertices = 0;
        size_t uiVertices = 0;
    };

    RenderSystem() = default;
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Needs a current context. False with a message when the shaders do not build.
    bool Init(std::string& error);
    void AfterFrame() override { Draw(); }
    void Draw();
    const Stats& LastStats() const { return m_stats; }

    // The drawn picture, top row first, RGBA.
    void ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // Writes the drawn picture as a PNG; false when the file cannot be written.
    bool WriteScreenshot(const std::string& file) const;

private:
    struct SkyUniforms {
        GLint colors, times, count, viewportHeight;
    };
    void SetSky(const SkyUniforms& u, const Camera* camera, float viewportHeight) const;
    void DrawMeshes(const Camera& camera, const glm::mat4& viewProj, bool blended);
    void DrawEffects(const Camera& camera, const glm::mat4& viewProj);
    void UploadFx();

    GlProgram m_lit, m_sky, m_fx;
    SkyUniforms m_litSky{}, m_skySky{};
    struct {
        GLint model, normalMatrix, viewProj, tint, glow, lightDir, lightColor, ambientSky, ambientGround, cameraPos, fog;
        GLint background, backColor0, backColor1, backRange;
    } m_litU{};
    GLint m_fxViewProj = -1, m_fxTextured = -1, m_fxTexture = -1;
    GLuint m_emptyVao = 0, m_fxVao = 0, m_fxVbo = 0;
    size_t m_fxCapacity = 0;
    GlMeshCache m_meshes;
    GlTextureCache m_textures;
    UiRenderer m_ui;
    std::vector<FxVertex> m_fxVertices;
    Stats m_stats;
    long m_frames = 0;
    bool m_ready = false;
};
