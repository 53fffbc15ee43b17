/*
 * Turns picture files into GL textures, one per path, uploaded the first time Get meets them and
 * deleted with the cache. Empty handles and files that cannot be decoded share one white texel,
 * which White makes on demand. The GL calls need a current context, those of the destructor too.
 */
#include "platform/render/GlTextureCache.h"

#include <cstdio>

#include <stb/stb_image.h>

#include "platform/app/Engine.h"

namespace {

GLuint Upload(const unsigned char* rgba, int w, int h) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

GlTextureCache::~GlTextureCache() {
    // A path that failed to load holds the white id, which is deleted again below; GL silently
    // ignores names already gone.
    for (auto& [path, id] : m_textures) glDeleteTextures(1, &id);
    if (m_white) glDeleteTextures(1, &m_white);
}

GLuint GlTextureCache::White() {
    if (!m_white) {
        const unsigned char px[4] = {255, 255, 255, 255};
        m_white = Upload(px, 1, 1);
    }
    return m_white;
}

GLuint GlTextureCache::Get(const TextureHandle& texture) {
    if (!texture) return White();
    auto it = m_textures.find(texture->path);
    if (it != m_textures.end()) return it->second;
    const std::string full = Engine::Exists() ? Engine::Get().AssetPath(texture->path) : texture->path;
    int w = 0, h = 0, comp = 0;
    // The last argument makes stb return four channels whatever the file has, as Upload expects
    // RGBA.
    unsigned char* px = stbi_load(full.c_str(), &w, &h, &comp, 4);
    GLuint id = 0;
    if (px) {
        id = Upload(px, w, h);
        stbi_image_free(px);
    } else {
        id = White();  // Texture::Load has already named the file
    }
    // Failures are stored too, so a bad file is not read again on every call.
    m_textures[texture->path] = id;
    return id;
}

GLuint GlTextureCache::MakeAlpha(const unsigned char* pixels, int width, int height) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows of one-byte pixels are packed: at the default alignment of 4, a row 5 wide would be
    // read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}
