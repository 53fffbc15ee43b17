#pragma once
#include <string>

#include <glm/glm.hpp>

class Engine;

// The page the browser build runs in (index.html, app.js, page.js,
// page_library.js and sw.js beside this file), and which moments of the page
// are which moments of the game:
//
//   page start         app.js registers the service worker (sw.js), which
//                      keeps this version's files for starts without the
//                      network (a first visit's, once the first frame is
//                      drawn); a newer version on the server, found within a
//                      few seconds, takes over now, before the game starts;
//                      one found later waits for the next start
//   page load          the page downloads updraft.wasm and updraft.data (the
//                      assets and the font) under a loading bar; before main,
//                      the save folder /libsdl is mounted on IndexedDB and read in
//   main               App::Run with the command line the page's address gives
//                      (?seed=7&input=script.txt, ?replay=<base64url>, see
//                      page.js): the save is
//                      loaded, the canvas becomes the window, the scene wakes up
//   each refresh       requestAnimationFrame: one game frame (WindowedRun.web.cpp),
//                      at the screen's rate but never above the game's target;
//                      the canvas follows its place on the page at the
//                      device's pixel ratio (at most MaxPixelRatio), and the
//                      safe-area insets (a notch, a home bar) go to SafeArea,
//                      so a turned phone lays the game out again, run and all
//   first frame drawn  the loading screen goes
//   page hidden        (another tab or app, the phone locked, the tab closed)
//                      Engine::Pause: input released, the save written and
//                      copied into IndexedDB; no refresh comes while hidden,
//                      the sound goes quiet and the screen may sleep
//   page shown again   Engine::Resume; the sound plays again (or at the next
//                      touch, where the browser wants one)
//   first touch, click or key
//                      the sound starts: browsers keep audio silent until then
//   a touch            the screen stays awake until a minute after the last one
//   a haptic impact    navigator.vibrate, once the player has touched the page
//   every save         the atomic replace of the save file in the page's
//                      memory, then a copy of the folder into IndexedDB
//                      (FileOpsSync.web.cpp): a closed tab keeps what was saved
//   end of a scripted run (--frames, --seconds) or a quit
//                      Engine::Quit and the report; the page says the game stopped
class BrowserPage {
public:
    // Ties the page's visibility and sound start to the engine.
    static void Attach(Engine& engine);
    static void Detach();

    // Sizes the canvas's pixels to its place on the page; its new pixel size.
    static glm::ivec2 FitCanvas();
    // The canvas has at most this many pixels to a CSS pixel across: the
    // default, or the address's ?pixelratio=N (for measuring). docs/web.md
    // has the frame times at 1, 2 and 3 that chose it.
    static constexpr double DefaultMaxPixelRatio = 2.0;
    static double MaxPixelRatio();
    // Tells the page where the game is: "running" (the first frame is drawn)
    // or "stopped" with why.
    static void SetState(const std::string& state, const std::string& detail = std::string());
    // Starts a copy of the file system into IndexedDB (one at a time; a call
    // during a copy makes another after it).
    static void SyncStorage();
};
