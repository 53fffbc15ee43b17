#pragma once
#include <string>

// The renderer's shader sources (GLSL 3.30 core).
namespace Shaders {
std::string LitVertex();
extern const char* const LitFragment;
extern const char* const SkyVertex;
std::string SkyFragment();
extern const char* const FxVertex;
extern const char* const FxFragment;
extern const char* const UiVertex;
extern const char* const UiFragment;
}  // namespace Shaders
