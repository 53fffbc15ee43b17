#pragma once
#include <map>
#include <string>

#include "platform/render/GlApi.h"

#include "platform/render/Texture.h"

// Pictures on the GPU by file, loaded on first use; a white texel stands in
// for a missing picture and for plain colours.
class GlTextureCache {
public:
    ~GlTextureCache();
    GLuint White();
    GLuint Get(const TextureHandle& texture);
    // A one-channel texture (glyph coverage) from memory.
    static GLuint MakeAlpha(const unsigned char* pixels, int width, int height);

private:
    std::map<std::string, GLuint> m_textures;
    GLuint m_white = 0;
};
