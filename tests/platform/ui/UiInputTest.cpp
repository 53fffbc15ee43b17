/*
 * Checks which control or touch surface a press ends up with, and what the control then tells its
 * listener. UiScene builds a canvas with one button, a touch surface and a Recorder, and attaches
 * the UI to the engine's input. Presses go in through Input; those the UI does not take reach the
 * surface, and both sides report to the Recorder through calls bound by name. The tests then vary
 * what stands in the button's place or how it is set up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/TouchSurface.h"
#include "platform/render/Screen.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "support/TestEngine.h"

namespace {

// Counts what reaches it.
class Recorder : public Component {
public:
    std::vector<bool> touches;
    int clicks = 0;
    std::vector<float> values;
    void Touch(bool pressed) { touches.push_back(pressed); }
    void Clicked() { ++clicks; }
    void Value(float v) { values.push_back(v); }
    // Makes the methods findable by name. It runs for each UiScene, so the same type is registered
    // again and again within one test program.
    static void RegisterType() {
        TypeRegistry::Instance()
            .Register<Recorder>("UiInputTestRecorder")
            .Method("Touch", &Recorder::Touch)
            .Method("Clicked", &Recorder::Clicked)
            .Method("Value", &Recorder::Value);
    }
};

// Builds the call that data would otherwise describe. The type must be registered first, as the
// result of Find is used without a check.
MethodCall Bind(Recorder* r, const char* method) {
    MethodCall m;
    m.target = Ref<Component>(r);
    m.method = TypeRegistry::Instance().Find("UiInputTestRecorder")->FindMethod(method);
    return m;
}

// A 1000x500 canvas at scale 1 with a 200x100 button in its centre, a touch
// surface and something that records.
struct UiScene {
    UiScene() {
        Recorder::RegisterType();
        // Same size as the canvas's reference, so one canvas unit is one pixel and the button
        // covers x 400 to 600 and y 200 to 300.
        Screen::SetSize(1000, 500);
        Node* canvasNode = t.scene().CreateNode("Canvas");
        canvasNode->AddComponent<Canvas>()->m_referenceResolution = {1000, 500};
        recorder = t.scene().CreateNode("Recorder")->AddComponent<Recorder>();
        buttonNode = t.scene().CreateNode("Button", canvasNode);
        UiRect* r = buttonNode->AddComponent<UiRect>();
        r->m_sizeDelta = {200, 100};
        image = buttonNode->AddComponent<Image>();
        button = buttonNode->AddComponent<Button>();
        button->m_onClick = Bind(recorder, "Clicked");
        TouchSurface* surface = t.scene().CreateNode("Touch")->AddComponent<TouchSurface>();
        surface->m_onTouch = Bind(recorder, "Touch");
        ui.Attach(t.engine().GetInput());
    }
    // Detaches while the engine and its input still exist; the members are destroyed only after
    // this body has run.
    ~UiScene() { ui.Detach(t.engine().GetInput()); }

    // Press and release with the same source and id, so they count as one finger. No frame runs in
    // between, so the effects must come straight from the input calls.
    void Tap(glm::vec2 at, long id = 1) {
        t.engine().GetInput().Press({Input::Source::Finger, id}, at);
        t.engine().GetInput().Release({Input::Source::Finger, id});
    }

    // Declared before the UI and the node pointers, so the engine exists before them and is
    // destroyed after them.
    TestEngine t{false};
    UiInput ui;
    Recorder* recorder = nullptr;
    Node* buttonNode = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    const glm::vec2 centre{500, 250};
    const glm::vec2 corner{20, 20};
};

// The scene is a base of its own, so a table test can also build a new one for each case.
struct UiFixture : ::testing::Test, UiScene {};

}  // namespace

TEST_F(UiFixture, APressOnAButtonClicksItAndNeverReachesTheTouchSurface) {
    Tap(centre);
    EXPECT_EQ(recorder->clicks, 1);
    EXPECT_TRUE(recorder->touches.empty());
}

TEST_F(UiFixture, APressElsewhereReachesTheTouchSurface) {
    Tap(corner);
    EXPECT_EQ(recorder->clicks, 0);
    // A surface hears both ends of a touch: true for the press, false for the release.
    EXPECT_EQ(recorder->touches, (std::vector<bool>{true, false}));
}

TEST_F(UiFixture, TheButtonClicksOnReleaseAndWhileHeldTheSurfaceStillSeesOtherFingers) {
    Input& in = t.engine().GetInput();
    in.Press({Input::Source::Finger, 1}, centre);
    EXPECT_EQ(recorder->clicks, 0);
    // The button is held but has not clicked yet; the click waits for the release.
    EXPECT_TRUE(button->IsPressed());
    in.Press({Input::Source::Finger, 2}, corner);
    // One entry only: the second finger's press. The first finger belongs to the button.
    EXPECT_EQ(recorder->touches, (std::vector<bool>{true}));
    in.Release({Input::Source::Finger, 1});
    EXPECT_EQ(recorder->clicks, 1);
    in.Release({Input::Source::Finger, 2});
    // Still just one press and one release: letting go of the button added nothing.
    EXPECT_EQ(recorder->touches, (std::vector<bool>{true, false}));
}

TEST(UiInput, WhatPassesAPressThroughAndWhatOnlyBlocksIt) {
    const struct {
        const char* name;
        // The cases capture nothing, so a plain function pointer is enough.
        void (*set)(UiScene&);
        int clicks;
        // A press that passes through gives two touches, its press and its release; a blocked one
        // gives none.
        size_t touches;
    } cases[] = {
        {"not interactable: blocks, no click", [](UiScene& f) { f.button->m_interactable = false; }, 0, 0},
        {"graphic not a raycast target: passes", [](UiScene& f) { f.image->m_raycastTarget = false; }, 0, 2},
        {"button disabled: passes", [](UiScene& f) { f.button->SetEnabled(false); }, 0, 2},
        {"node inactive: passes", [](UiScene& f) { f.buttonNode->SetActive(false); }, 0, 2},
        {"node scaled down to half: the centre still hits", [](UiScene& f) { f.buttonNode->SetLocalScale(glm::vec3(0.5f)); }, 1, 0},
    };
    for (const auto& c : cases) {
        // A new scene each time, so that what one case switches off does not carry over to the
        // next.
        UiScene f;
        c.set(f);
        f.Tap(f.centre);
        EXPECT_EQ(f.recorder->clicks, c.clicks) << c.name;
        EXPECT_EQ(f.recorder->touches.size(), c.touches) << c.name;
    }
}

TEST_F(UiFixture, ScriptClicksFindTheControlByPath) {
    EXPECT_TRUE(t.engine().GetInput().ClickWidget("Canvas/Button"));
    EXPECT_EQ(recorder->clicks, 1);
    EXPECT_FALSE(t.engine().GetInput().ClickWidget("Canvas/Nothing"));
    button->m_interactable = false;
    // The answer tells whether the path leads to a control, not whether it clicked: this one is
    // found but does not react.
    EXPECT_TRUE(t.engine().GetInput().ClickWidget("Canvas/Button"));
    EXPECT_EQ(recorder->clicks, 1);
    EXPECT_TRUE(recorder->touches.empty());
}

TEST_F(UiFixture, ATopCanvasTakesThePressBeforeALowerOne) {
    Node* top = t.scene().CreateNode("Top");
    Canvas* c = top->AddComponent<Canvas>();
    c->m_referenceResolution = {1000, 500};
    // Higher is in front; the first canvas keeps its default order. The cover is 400 by 400, so
    // the button below it lies wholly underneath.
    c->m_sortOrder = 1;
    Node* cover = t.scene().CreateNode("Cover", top);
    cover->AddComponent<UiRect>()->m_sizeDelta = {400, 400};
    Button* coverButton = cover->AddComponent<Button>();
    EXPECT_EQ(UiInput::ControlAt(centre), coverButton);
}

TEST_F(UiFixture, AToggleFlipsAndTellsItsNewState) {
    Toggle* toggle = buttonNode->AddComponent<Toggle>();
    // The toggle shares the node with the button, which has to stand aside for the press to reach
    // the toggle.
    button->SetEnabled(false);
    Node* mark = t.scene().CreateNode("Mark", buttonNode);
    toggle->m_mark = Ref<Node>(mark);
    MethodCall call = Bind(recorder, "Touch");  // takes the bool
    toggle->m_onValueChanged = call;
    Tap(centre);
    // A toggle starts on, so the first tap turns it off and hides its mark.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->ActiveSelf());
    Tap(centre);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(recorder->touches, (std::vector<bool>{false, true}));
    toggle->SetIsOnWithoutNotify(false);
    // Still the two entries from the taps: the quiet setter reports nothing.
    EXPECT_EQ(recorder->touches.size(), 2u);
}

TEST_F(UiFixture, ASliderTakesItsValueFromWhereItIsPressedAndDragged) {
    button->SetEnabled(false);
    Slider* slider = buttonNode->AddComponent<Slider>();
    slider->m_minValue = 10;
    slider->m_maxValue = 20;
    slider->m_onValueChanged = Bind(recorder, "Value");
    Node* fill = t.scene().CreateNode("Fill", buttonNode);
    UiRect* fillRect = fill->AddComponent<UiRect>();
    slider->m_fillRect = Ref<UiRect>(fillRect);
    Input& in = t.engine().GetInput();
    // The slider spans x 400..600.
    in.Press({Input::Source::Mouse, 0}, {450, 250});
    // 450 is a quarter of the way from 400 to 600, and a quarter of the range 10 to 20 above its
    // start is 12.5. The value is taken at the press, without a drag.
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    ui.Drag({580, 250});
    // 580 is nine tenths along, so 10 + 0.9 * 10.
    EXPECT_FLOAT_EQ(slider->value(), 19.0f);
    ui.Drag({900, 250});
    // Dragged past the right end, the value stops at the maximum, and the drag goes on although
    // the pointer has left the slider.
    EXPECT_FLOAT_EQ(slider->value(), 20.0f);
    in.Release({Input::Source::Mouse, 0});
    // The fill is stretched through its right anchor, which holds the filled share: 1 when the
    // slider is full.
    EXPECT_FLOAT_EQ(fillRect->m_anchorMax.x, 1.0f);
    // One report for each change; the release adds none.
    EXPECT_EQ(recorder->values, (std::vector<float>{12.5f, 19.0f, 20.0f}));
    EXPECT_TRUE(recorder->touches.empty());
}
