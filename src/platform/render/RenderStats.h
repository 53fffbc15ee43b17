#pragma once
#include <cstddef>

// What the renderer drew in its last frame.
struct RenderStats {
    int meshesDrawn = 0;
    int meshesCulled = 0;  // outside the view, past the fog's end, or under half a pixel
    int drawCalls = 0;     // every draw of the frame, the UI's included
    size_t triangles = 0;  // of the meshes
    size_t fxVertices = 0;
    size_t uiVertices = 0;
};
