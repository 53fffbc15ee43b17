/*
 * Feeds hand-built SDL events to WindowEvents and checks what reaches the engine: presses, keys,
 * back requests, quitting and pausing. The fixture ties a TouchSurface callback to a recording
 * component through the type registry, so a change of hold shows as one true or false in the
 * record. Most tests pass events straight to the handler in order; the background test pushes them
 * through SDL instead, to exercise the event watch.
 */
#include <gtest/gtest.h>

#include <vector>

#include <SDL.h>

#include "platform/input/TouchSurface.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiInput.h"
#include "platform/window/WindowEvents.h"
#include "support/TestEngine.h"

namespace {

// Keeps the whole sequence of calls, so a doubled press or release fails a test where a plain flag
// would hide it.
class Presses : public Component {
public:
    std::vector<bool> seen;
    void Touch(bool pressed) { seen.push_back(pressed); }
};

// SDL_TOUCH_MOUSEID in which marks a mouse event that SDL made from a touch; the tests use 0 for a
// real mouse.
SDL_Event Mouse(Uint32 type, Uint32 which, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = 10;
    e.button.y = 10;
    return e;
}

// Touch positions are fractions of the window, so 0.5 is its middle, while the mouse positions
// above are in window units.
SDL_Event Finger(Uint32 type, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

struct EventsFixture : ::testing::Test {
    EventsFixture() {
        // Registration has to come first: the lookup of "Touch" at the end of this constructor
        // goes through the same registry entry.
        TypeRegistry::Instance().Register<Presses>("WindowEventsTestPresses").Method("Touch", &Presses::Touch);
        presses = t.scene().CreateNode("Presses")->AddComponent<Presses>();
        TouchSurface* s = t.scene().CreateNode("Touch")->AddComponent<TouchSurface>();
        s->m_onTouch.target = Ref<Component>(presses);
        s->m_onTouch.method = TypeRegistry::Instance().Find("WindowEventsTestPresses")->FindMethod("Touch");
    }
    void Send(std::initializer_list<SDL_Event> list) {
        for (const SDL_Event& e : list) events.Handle(e);
    }
    // Members are built in this order and destroyed in reverse. WindowEvents is given the engine
    // and ui, so it must stay below both.
    TestEngine t{false};
    UiInput ui;
    WindowEvents events{t.engine(), ui, {}};
    Presses* presses = nullptr;
};

}  // namespace

TEST_F(EventsFixture, ATapIsOnePressEvenWithItsSyntheticMouseEvents) {
    Send({Finger(SDL_FINGERDOWN, 7), Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(presses->seen, (std::vector<bool>{true}));
    Send({Finger(SDL_FINGERUP, 7), Mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(presses->seen, (std::vector<bool>{true, false}));
}

TEST_F(EventsFixture, HoldingLastsWhileAnyFingerButtonOrSpaceIsDown) {
    // Four sources go down but only the first starts the hold. After three are let go the second
    // finger still keeps it, and lifting that one gives the single release.
    Send({Mouse(SDL_MOUSEBUTTONDOWN, 0), Key(SDL_KEYDOWN, SDLK_SPACE), Finger(SDL_FINGERDOWN, 1), Finger(SDL_FINGERDOWN, 2)});
    EXPECT_EQ(presses->seen, (std::vector<bool>{true}));
    Send({Mouse(SDL_MOUSEBUTTONUP, 0), Finger(SDL_FINGERUP, 1), Key(SDL_KEYUP, SDLK_SPACE)});
    EXPECT_TRUE(t.engine().GetInput().IsHeld());
    Send({Finger(SDL_FINGERUP, 2)});
    EXPECT_EQ(presses->seen, (std::vector<bool>{true, false}));
}

TEST_F(EventsFixture, OtherButtonsAndKeyRepeatsDoNotPress) {
    Send({Mouse(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT), Key(SDL_KEYDOWN, SDLK_SPACE, 1), Key(SDL_KEYDOWN, SDLK_a)});
    EXPECT_TRUE(presses->seen.empty());
    // The A key is seen as a key without starting a hold, while a Space event with repeat set
    // counts neither as a press nor as a key going down.
    EXPECT_TRUE(t.engine().GetInput().GetKeyDown("A"));
    EXPECT_FALSE(t.engine().GetInput().GetKeyDown("Space"));
}

TEST_F(EventsFixture, EscapeAndThePhonesBackButtonBackOutAndQuitWhenNothingTakesThem) {
    int backs = 0;
    bool take = true;
    // The handler's result tells whether the request was taken. Only a refusal, or having no
    // handler at all, leads to quitting.
    t.engine().GetInput().SetBackHandler([&] {
        ++backs;
        return take;
    });
    Send({Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_AC_BACK)});
    EXPECT_EQ(backs, 2);
    EXPECT_FALSE(t.engine().QuitRequested()) << "an open window took them";
    take = false;
    Send({Key(SDL_KEYDOWN, SDLK_AC_BACK)});
    EXPECT_TRUE(t.engine().QuitRequested());
}

TEST_F(EventsFixture, EscapeQuitsWithoutABackHandler) {
    Send({Key(SDL_KEYDOWN, SDLK_ESCAPE)});
    EXPECT_TRUE(t.engine().QuitRequested());
}

TEST_F(EventsFixture, ClosingTheWindowQuits) {
    Send({Window(SDL_WINDOWEVENT_CLOSE)});
    EXPECT_TRUE(t.engine().QuitRequested());
}

TEST_F(EventsFixture, MinimisingAndLosingFocusPauseAndReleaseTheHeldPress) {
    Send({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(t.engine().IsPaused()) << "a focus it never had is not lost";
    // Focus must first be gained for its loss to count. The finger is never lifted here, so the
    // false in the record comes from the pause itself.
    Send({Window(SDL_WINDOWEVENT_FOCUS_GAINED), Finger(SDL_FINGERDOWN, 1), Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(t.engine().IsPaused());
    EXPECT_EQ(presses->seen, (std::vector<bool>{true, false}));
    Send({Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_FALSE(t.engine().IsPaused());
    Send({Window(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_TRUE(t.engine().IsPaused());
    Send({Window(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_FALSE(t.engine().IsPaused());
}

TEST_F(EventsFixture, GoingToTheBackgroundPausesAsTheEventArrives) {
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&e);  // the event watch runs here, before the event is even polled
    EXPECT_TRUE(t.engine().IsPaused());
    e.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
    EXPECT_FALSE(t.engine().IsPaused());
    // Both events are still in SDL's queue after the watch has seen them; polling takes them out
    // so they are not left for a later test.
    events.Poll();
}
