// The game's icon, drawn by the game's own renderer: the hero's model from
// tools/icon/icon.json, written as rounded squares of 512, 256, 192, 128, 64
// and 48 pixels (updraft-<size>.png), and as full squares of 512 and 192
// with the hero drawn smaller (updraft-maskable-<size>.png): a phone cuts
// those to its own shape, a circle at the least, and keeps the middle 80%.
// Needs a display:
//   xvfb-run -a -s "-screen 0 2048x2048x24" build/tools/make_icon assets/icons
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/EngineSetup.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/DataError.h"
#include "platform/window/AppWindow.h"

namespace {

// Drawn large, then averaged down for smooth edges: a whole number of drawn
// pixels to each pixel of every size.
constexpr int Drawn = 1536;
constexpr int Sizes[] = {512, 256, 192, 128, 64, 48};
constexpr int MaskableSizes[] = {512, 192};
// The maskable picture's hero at this share of the plain one's size, so its
// wing tips stay inside the circle a phone keeps.
constexpr float MaskableScale = 0.86f;

// The picture averaged down to `size`; outside a rounded square transparent
// when `rounded`.
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& rgba, int size, bool rounded) {
    std::vector<uint8_t> out(static_cast<size_t>(size * size * 4));
    const int k = Drawn / size;
    const float radius = size * 0.18f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    const size_t i = static_cast<size_t>(((y * k + dy) * Drawn + x * k + dx) * 4);
                    for (int c = 0; c < 3; ++c) sum[c] += rgba[i + static_cast<size_t>(c)];
                }
            const size_t o = static_cast<size_t>((y * size + x) * 4);
            for (int c = 0; c < 3; ++c) out[o + static_cast<size_t>(c)] = static_cast<uint8_t>(sum[c] / (k * k));
            if (!rounded) {
                out[o + 3] = 255;
                continue;
            }
            // Distance past the rounded corner, antialiased over one pixel.
            const float cx = std::clamp(x + 0.5f, radius, size - radius),
                        cy = std::clamp(y + 0.5f, radius, size - radius);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius;
            out[o + 3] = static_cast<uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f);
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string outDir = argv[1];
    AppWindow window;
    AppWindow::Options o;
    o.width = o.height = Drawn;
    o.title = "Updraft icon";
    std::string error;
    if (!window.Open(o, error)) {
        std::fprintf(stderr, "make_icon: no window (%s)\n", error.c_str());
        return 1;
    }
    Screen::SetSize(window.DrawableSize().x, window.DrawableSize().y);
    try {
        // The engine's own types are all the icon's scene has.
        Engine engine(EngineSetup::Prepare(UPDRAFT_ASSETS_DIR));
        RenderSystem renderer;
        if (!renderer.Init(error)) {
            std::fprintf(stderr, "make_icon: %s\n", error.c_str());
            return 1;
        }
        engine.LoadScene(UPDRAFT_ICON_SCENE);
        for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60.0f, 1.0f / 60.0f);  // the pose settles
        Camera* camera = Camera::Main();
        if (!camera) {
            std::fprintf(stderr, "make_icon: %s has no main camera\n", UPDRAFT_ICON_SCENE);
            return 3;
        }
        const float fov = camera->m_fieldOfView;
        for (const bool maskable : {false, true}) {
            // A wider view draws the same pose smaller about the middle.
            const float half = std::tan(fov * 0.5f * Math::Deg2Rad) / (maskable ? MaskableScale : 1.0f);
            camera->m_fieldOfView = 2.0f * std::atan(half) * Math::Rad2Deg;
            renderer.Draw();
            std::vector<uint8_t> rgba;
            int w = 0, h = 0;
            renderer.ReadPixels(rgba, w, h);
            if (w != Drawn || h != Drawn) {
                std::fprintf(stderr, "make_icon: the window is %dx%d, not %dx%d\n", w, h, Drawn, Drawn);
                return 1;
            }
            const std::vector<int> sizes = maskable ? std::vector<int>(std::begin(MaskableSizes), std::end(MaskableSizes))
                                                    : std::vector<int>(std::begin(Sizes), std::end(Sizes));
            for (const int size : sizes) {
                const std::string file =
                    outDir + (maskable ? "/updraft-maskable-" : "/updraft-") + std::to_string(size) + ".png";
                const std::vector<uint8_t> icon = Shrink(rgba, size, !maskable);
                if (!stbi_write_png(file.c_str(), size, size, 4, icon.data(), size * 4)) {
                    std::fprintf(stderr, "make_icon: cannot write %s\n", file.c_str());
                    return 1;
                }
                std::printf("%s\n", file.c_str());
            }
        }
    } catch (const DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    return 0;
}
