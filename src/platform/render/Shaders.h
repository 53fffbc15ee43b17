#pragma once
#include <string>

// The renderer's shader sources, in what GLSL 3.30 core and GLSL ES 3.00
// share; Versioned() puts the version line chosen for the context in front.
// Two programs draw everything: "lit" (meshes, and the sky as bands of
// vertex colour) and "sprites" (effects, world sprites and the UI).
// A software rasteriser pays for every instruction of a fragment shader at
// every pixel, so the fragment shaders are as short as they can be and the
// work is done per vertex wherever that gives the same picture.
namespace Shaders {
std::string Versioned(const char* source);

extern const char* const LitVertex;
extern const char* const LitFragment;
extern const char* const SpriteVertex;
extern const char* const SpriteFragment;
// SpriteFragment's modes.
constexpr int SpritePicture = 0, SpriteGlyphs = 1, SpriteSoftDisc = 2;
}  // namespace Shaders
