// Draws the UI's pictures of models with the game's renderer: each skin's
// picture for the unlock panel, from its own model, written where the skin's
// m_UiSkin points; then each model under the studio's Pictures node, written
// to the file it is named after (the crystal icon):
//   cmake --build build --target make_skin_pictures
//   xvfb-run -a -s "-screen 0 1280x720x24" build/tools/make_skin_pictures [assets folder [output folder]]
// The skins are worn in turn by the hero of scenes/skin_studio.json. Each
// picture is drawn twice, over a black and over a white sky; the difference between the
// two gives every pixel's opacity (soft particle edges included), and the
// picture is drawn at twice its size and sampled down, for smooth edges,
// the figure framed in its middle.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "GameSetup.h"
#include "platform/app/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingSoundBackend.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SkyRenderer.h"
#include "platform/scene/DataError.h"
#include "platform/window/AppWindow.h"
#include "skins/Skin.h"

namespace {

constexpr int Size = 256;  // the picture's side in pixels
constexpr int Drawn = Size * 2;

void SetSky(SkyRenderer& sky, const Color& c) {
    Gradient g;
    g.keys = {{0.0f, c}, {1.0f, c}};
    sky.SetGradient(g);
}

std::vector<uint8_t> Draw(RenderSystem& renderer) {
    renderer.Draw();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    renderer.ReadPixels(rgba, w, h);
    return rgba;
}

// Opacity from the two backgrounds, and the figure framed: the square round
// what shows, a little larger, in the middle of the picture, whatever the
// pose; colour un-premultiplied.
std::vector<uint8_t> Matte(const std::vector<uint8_t>& onBlack, const std::vector<uint8_t>& onWhite) {
    std::vector<float> full(static_cast<size_t>(Drawn) * Drawn * 4);
    int x0 = Drawn, y0 = Drawn, x1 = -1, y1 = -1;
    for (size_t p = 0; p < static_cast<size_t>(Drawn) * Drawn; ++p) {
        float diff = 0.0f;
        for (int c = 0; c < 3; ++c) diff += (onWhite[p * 4 + c] - onBlack[p * 4 + c]) / 255.0f;
        const float alpha = std::clamp(1.0f - diff / 3.0f, 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) full[p * 4 + c] = onBlack[p * 4 + c] / 255.0f;  // premultiplied
        full[p * 4 + 3] = alpha;
        if (alpha > 0.02f) {
            const int x = static_cast<int>(p % Drawn), y = static_cast<int>(p / Drawn);
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) x0 = y0 = 0, x1 = y1 = Drawn - 1;
    const float side = static_cast<float>(std::max(x1 - x0, y1 - y0) + 1) / 0.88f;
    const float cx = (x0 + x1 + 1) * 0.5f, cy = (y0 + y1 + 1) * 0.5f;
    auto at = [&](float x, float y, int c) {
        const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        if (ix < 0 || iy < 0 || ix >= Drawn || iy >= Drawn) return 0.0f;
        return full[(static_cast<size_t>(iy) * Drawn + static_cast<size_t>(ix)) * 4 + static_cast<size_t>(c)];
    };
    std::vector<uint8_t> out(static_cast<size_t>(Size) * Size * 4);
    constexpr int Taps = 4;  // a 4x4 grid of samples in each pixel
    const float step = side / Size;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            float sum[4] = {};
            for (int ty = 0; ty < Taps; ++ty)
                for (int tx = 0; tx < Taps; ++tx) {
                    const float sx = cx - side * 0.5f + (x + (tx + 0.5f) / Taps) * step;
                    const float sy = cy - side * 0.5f + (y + (ty + 0.5f) / Taps) * step;
                    for (int c = 0; c < 4; ++c) sum[c] += at(sx, sy, c) / (Taps * Taps);
                }
            const size_t o = (static_cast<size_t>(y) * Size + static_cast<size_t>(x)) * 4;
            const float a = sum[3];
            for (int c = 0; c < 3; ++c)
                out[o + c] = static_cast<uint8_t>(std::clamp(a > 0.0f ? sum[c] / a : 0.0f, 0.0f, 1.0f) * 255.0f + 0.5f);
            out[o + 3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string assets = argc > 1 ? argv[1] : UPDRAFT_ASSETS_DIR;
    // Where the pictures go, by their paths under the assets: the assets themselves, or another folder.
    const std::string out = argc > 2 ? argv[2] : assets;
    AppWindow window;
    AppWindow::Options options;
    options.title = "make_skin_pictures";
    options.width = Drawn;
    options.height = Drawn;
    std::string error;
    if (!window.Open(options, error)) {
        std::fprintf(stderr, "make_skin_pictures: no window (%s)\n", error.c_str());
        return 1;
    }
    const glm::ivec2 drawable = window.DrawableSize();
    if (drawable.x != Drawn || drawable.y != Drawn) {
        std::fprintf(stderr, "make_skin_pictures: the window is %dx%d, not %dx%d\n", drawable.x, drawable.y, Drawn, Drawn);
        return 1;
    }
    Screen::SetSize(Drawn, Drawn);
    Audio::SetBackend(std::make_unique<RecordingSoundBackend>());
    Haptics::SetBackend(std::make_unique<RecordingHaptics>());

    int written = 0;
    {
        EngineConfig config;
        try {
            config = GameSetup::Prepare(assets);
        } catch (const DataError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 3;
        }
        Engine engine(config);
        try {
            engine.LoadScene(assets + "/scenes/skin_studio.json");
        } catch (const DataError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 3;
        }
        RenderSystem renderer;
        if (!renderer.Init(error)) {
            std::fprintf(stderr, "make_skin_pictures: the renderer does not start: %s\n", error.c_str());
            return 1;
        }
        Camera* camera = Camera::Main();
        SkyRenderer* sky = camera ? camera->GetNode()->GetComponent<SkyRenderer>() : nullptr;
        if (!sky) {
            std::fprintf(stderr, "make_skin_pictures: the studio has no camera with a sky\n");
            return 3;
        }
        auto draw = [&](const std::string& relative) {
            // Long enough for a pose to settle and an effect to fill out.
            for (int i = 0; i < 90; ++i) engine.Frame(1.0f / 60.0f, 1.0f / 60.0f);
            SetSky(*sky, Color(0, 0, 0, 1));
            const std::vector<uint8_t> onBlack = Draw(renderer);
            SetSky(*sky, Color(1, 1, 1, 1));
            const std::vector<uint8_t> onWhite = Draw(renderer);
            const std::vector<uint8_t> picture = Matte(onBlack, onWhite);
            const std::string file = out + "/" + relative;
            std::error_code made;
            std::filesystem::create_directories(std::filesystem::path(file).parent_path(), made);
            if (!stbi_write_png(file.c_str(), Size, Size, 4, picture.data(), Size * 4)) {
                std::fprintf(stderr, "make_skin_pictures: cannot write %s\n", file.c_str());
                return false;
            }
            std::printf("%s\n", file.c_str());
            ++written;
            return true;
        };
        std::vector<Skin*> skins;
        engine.GetScene().FindComponents<Skin>(skins, true);
        for (Skin* skin : skins) {
            if (!skin->GetSprite().IsSet()) continue;
            Skin::EnableSkin(*skin);
            if (!draw(skin->GetSprite().texture->path)) return 1;
        }
        // The models under Pictures, each alone, the hero out of sight.
        if (Node* hero = engine.GetScene().FindByName("Hero")) hero->SetActive(false);
        if (Node* pictures = engine.GetScene().FindByName("Pictures"))
            for (size_t i = 0; i < pictures->ChildCount(); ++i) {
                Node* model = pictures->Child(i);
                model->SetActive(true);
                if (!draw(model->Name())) return 1;
                model->SetActive(false);
            }
    }
    Audio::Shutdown();
    Haptics::Shutdown();
    return written > 0 ? 0 : 1;
}
