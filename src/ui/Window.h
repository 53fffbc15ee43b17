#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class Node;

// Base of every window: the scene object that carries it is the window, and
// it is visible while that object is active. The hooks run after every
// Show, also when the state did not change. UIProc keeps the windows in the
// order they opened, so the back key reaches the top one.
class Window : public Component {
public:
    void Show(bool visible);
    void Hide() { Show(false); }
    // The window object's own flag, not whether its parents are active.
    bool IsVisible() const;

    virtual void onShowWnd() {}
    virtual void onHideWnd() {}
    // The back key (Escape, a phone's back button) while this is the top
    // window: false hands it on (from the main menu, the game quits).
    virtual bool onBack() {
        Hide();
        return true;
    }
    // Enter while this is the top window: its main button.
    virtual void onConfirm() {}
    // The application went to the background and came back. UIProc tells
    // every window of its list, shown or hidden (a hidden one never started).
    virtual void onAppPause() {}
    virtual void onAppResume() {}

    static void RegisterType();

protected:
    // A part of the window (a button, a panel) by its own flag.
    static void ShowPart(const Ref<Node>& part, bool show);
    // The part is on screen: its own flag and its parents'.
    static bool PartShown(const Ref<Node>& part);
};
