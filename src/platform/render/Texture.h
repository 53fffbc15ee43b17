#pragma once
#include <memory>
#include <string>

// A picture file under the assets folder. Its size is read when it is first
// asked for; the pixels are the renderer's business.
struct Texture {
    std::string path;  // relative to the assets folder
    int width = 0;
    int height = 0;

    // The texture of a file, shared; a file that cannot be read gives a 1 by 1
    // texture and one message naming it.
    static std::shared_ptr<const Texture> Load(const std::string& path);
};

using TextureHandle = std::shared_ptr<const Texture>;
