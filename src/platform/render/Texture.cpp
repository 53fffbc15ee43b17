/*
 * Hands out one shared texture per path, reading its size without decoding the pixels.
 */
#include "platform/render/Texture.h"

#include <cstdio>
#include <map>

#include <stb/stb_image.h>

#include "platform/app/Engine.h"

// Failures are cached as well, so a bad file is not tried again. The map has no lock: calls must
// not overlap between threads.
std::shared_ptr<const Texture> Texture::Load(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const Texture>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    auto t = std::make_shared<Texture>();
    t->path = path;
    const std::string full = Engine::Exists() ? Engine::Get().AssetPath(path) : path;
    int comp = 0;
    if (!stbi_info(full.c_str(), &t->width, &t->height, &comp)) {
        std::fprintf(stderr, "texture %s cannot be read: %s\n", full.c_str(), stbi_failure_reason());
        // Keeps the size usable as a divisor.
        t->width = t->height = 1;
    }
    cache[path] = t;
    return t;
}
