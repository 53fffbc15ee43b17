#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/GlApi.h"
#include <glm/glm.hpp>

#include "platform/app/Engine.h"
#include "platform/render/FxVertex.h"
#include "platform/render/FxView.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/MeshPass.h"
#include "platform/render/RenderStats.h"
#include "platform/render/UiRenderer.h"

class Camera;

// Draws the scene into the current OpenGL 3.3 context after each frame, with
// two shader programs (Shaders.h): the main camera's sky, its opaque meshes
// nearest first (flat shaded, one directional light, fog towards the sky),
// blended meshes, then world sprites, particles, trails and speed lines,
// then the UI canvases. The drawable size is the Screen's.
class RenderSystem : public EngineSystem {
public:
    using Stats = RenderStats;

    RenderSystem() = default;
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Needs a current context. False with a message when the shaders do not build.
    bool Init(std::string& error);
    void AfterFrame() override { Draw(); }
    void Draw();
    const Stats& LastStats() const { return m_stats; }
    // Draws into an off-screen picture of this many samples a pixel and
    // resolves it into the window; 0 (the default) draws straight in. Falls
    // back to 0 where the driver cannot make such a picture.
    void SetSamples(int samples) { m_samples = samples; }

    // The drawn picture, top row first, RGBA.
    void ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // Writes the drawn picture as a PNG; false when the file cannot be written.
    bool WriteScreenshot(const std::string& file) const;

private:
    void DrawEffects(const Camera& camera, const glm::mat4& viewProj);
    void UploadFx();
    bool BindSampledTarget(int width, int height);
    void ReleaseSampledTarget();

    MeshPass m_meshes;
    GlProgram m_sprites;
    GLint m_spriteViewProj = -1, m_spriteMode = -1, m_spriteTexture = -1;
    GLuint m_fxVao = 0, m_fxVbo = 0;
    size_t m_fxCapacity = 0;
    GlTextureCache m_textures;
    UiRenderer m_ui;
    std::vector<FxVertex> m_fxVertices;
    Stats m_stats;
    long m_frames = 0;
    int m_samples = 0;
    GLuint m_sampledFbo = 0, m_sampledColor = 0, m_sampledDepth = 0;
    int m_sampledWidth = 0, m_sampledHeight = 0;
    bool m_ready = false;
};
