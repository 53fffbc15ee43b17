/*
 * Passes the page's events to the engine, and the engine's state and storage requests to the
 * page's script. The callbacks share one engine pointer, so a second Attach replaces the first
 * engine, and an attached engine must live until Detach. FitCanvas stands apart from these and may
 * run without an engine.
 */
#include "platform/web/BrowserPage.h"

#include <algorithm>
#include <cmath>

#include <emscripten/html5.h>

#include "platform/app/Engine.h"

// From page_library.js.
extern "C" {
void updraft_page_state(const char* state, const char* detail);
void updraft_sync_storage();
void updraft_start_audio_on_gesture();
double updraft_max_pixel_ratio(double otherwise);
}

namespace {

Engine* g_engine = nullptr;

EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* e, void* /*user*/) {
    if (!g_engine) return EM_FALSE;
    if (e->hidden)
        g_engine->Pause();
    else
        g_engine->Resume();
    return EM_FALSE;
}

// Desktop browsers may close the tab without hiding it first.
const char* OnBeforeUnload(int /*type*/, const void* /*reserved*/, void* /*user*/) {
    if (g_engine) g_engine->Pause();
    return nullptr;  // no "leave the page?" question
}

}  // namespace

void BrowserPage::Attach(Engine& engine) {
    g_engine = &engine;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_beforeunload_callback(nullptr, OnBeforeUnload);
    updraft_start_audio_on_gesture();
}

void BrowserPage::Detach() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_beforeunload_callback(nullptr, nullptr);
    g_engine = nullptr;
}

double BrowserPage::MaxPixelRatio() {
    // The script is asked once, at the first call. The floor of 1 keeps the upper bound in
    // FitCanvas from falling below its lower one, which std::clamp does not allow.
    static const double cap = std::max(1.0, updraft_max_pixel_ratio(DefaultMaxPixelRatio));
    return cap;
}

glm::ivec2 BrowserPage::FitCanvas() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    // A device ratio of 3 under a cap of 2 gives a canvas 400 CSS pixels wide 800 pixels.
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, MaxPixelRatio());
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int current[2] = {0, 0};
    emscripten_get_canvas_element_size("#canvas", &current[0], &current[1]);
    // Setting a canvas's size clears it even when the size is the same, so it is set only on a
    // difference.
    if (current[0] != width || current[1] != height) emscripten_set_canvas_element_size("#canvas", width, height);
    return {width, height};
}

void BrowserPage::SetState(const std::string& state, const std::string& detail) {
    updraft_page_state(state.c_str(), detail.c_str());
}

void BrowserPage::SyncStorage() { updraft_sync_storage(); }
