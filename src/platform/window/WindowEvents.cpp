/*
 * Feeds SDL's events to the engine, its input and the UI by two paths. Poll drains the queue once
 * per call and Handle sorts each event, turning positions into drawable pixels on the way. The
 * app's background and foreground events go through Watch instead, which SDL calls as they arrive;
 * Handle ignores them, so they do not act twice. The hooks may be left empty, and each is tested
 * before it is called.
 */
#include "platform/window/WindowEvents.h"

#include <SDL.h>

#include "platform/app/Engine.h"
#include "platform/ui/UiInput.h"

WindowEvents::WindowEvents(Engine& engine, UiInput& ui, Hooks hooks) : m_engine(engine), m_ui(ui), m_hooks(std::move(hooks)) {
    // Runs as the event arrives, before the system suspends the game.
    SDL_AddEventWatch(&WindowEvents::Watch, this);
}

// SDL finds the watch by function and pointer together, so both must match the constructor's.
// Without this SDL would go on calling into a destroyed object.
WindowEvents::~WindowEvents() { SDL_DelEventWatch(&WindowEvents::Watch, this); }

int WindowEvents::Watch(void* self, SDL_Event* e) {
    auto* me = static_cast<WindowEvents*>(self);
    if (e->type == SDL_APP_WILLENTERBACKGROUND) me->m_engine.Pause();
    if (e->type == SDL_APP_DIDENTERFOREGROUND) me->m_engine.Resume();
    // SDL ignores what a watch returns; the event reaches the queue either way.
    return 1;
}

void WindowEvents::Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void WindowEvents::Handle(const SDL_Event& e) {
    Input& input = m_engine.GetInput();
    // Mouse events come in window coordinates: a click at (100, 50) with a scale of 2 is a press
    // at pixel (200, 100). Without the hook they pass unscaled.
    const glm::vec2 scale = m_hooks.pixelScale ? m_hooks.pixelScale() : glm::vec2(1.0f);
    switch (e.type) {
        case SDL_QUIT:
            m_engine.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: m_engine.RequestQuit(); break;
                case SDL_WINDOWEVENT_MINIMIZED: m_engine.Pause(); break;
                case SDL_WINDOWEVENT_RESTORED: m_engine.Resume(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // Never cleared again: after the first gain, each loss of focus pauses.
                    m_hadFocus = true;
                    m_engine.Resume();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Only a focus the window had can be lost (some displays never give it).
                    if (m_hadFocus) m_engine.Pause();
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as a mouse with this id. The finger cases below already
            // handle them, so taking them here would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            m_mouseHeld = true;
            input.Press({Input::Source::Mouse, 0}, glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * scale);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            m_mouseHeld = false;
            input.Release({Input::Source::Mouse, 0});
            break;
        case SDL_MOUSEMOTION:
            // Motion counts as a drag only between a left press and its release; plain hovering is
            // dropped.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseHeld) break;
            m_ui.Drag(glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * scale);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const glm::vec2 size = m_hooks.drawableSize ? m_hooks.drawableSize() : glm::vec2(1.0f);
            // Finger positions are fractions of the window, not coordinates, so they take the
            // drawable size and not the scale: (0.5, 0.25) on 1200 by 800 is pixel (600, 200).
            const glm::vec2 at(e.tfinger.x * size.x, e.tfinger.y * size.y);
            const Input::Source finger{Input::Source::Finger, static_cast<long>(e.tfinger.fingerId)};
            if (e.type == SDL_FINGERDOWN) input.Press(finger, at);
            else if (e.type == SDL_FINGERUP) input.Release(finger);
            else m_ui.Drag(at);
            break;
        }
        case SDL_KEYDOWN:
            // A held key sends repeats; letting them through would press Space or go back again
            // and again.
            if (e.key.repeat) break;
            input.KeyDown(SDL_GetKeyName(e.key.keysym.sym));
            if (e.key.keysym.sym == SDLK_SPACE) input.Press({Input::Source::Key, SDLK_SPACE});
            // A phone's back button comes as AC Back; both back out of what is open.
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) input.Back();
            if (e.key.keysym.sym == SDLK_F11 && m_hooks.toggleFullscreen) m_hooks.toggleFullscreen();
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_SPACE) input.Release({Input::Source::Key, SDLK_SPACE});
            break;
        default:
            break;
    }
}
