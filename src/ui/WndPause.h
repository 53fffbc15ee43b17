#pragma once
#include "ui/Window.h"

// Shown when the application comes back to a run it left in mid-flight (a
// phone call, another app): play stays held behind it, so the hero does not
// fly on while the player finds the screen again, until a tap anywhere
// resumes.
class WndPause : public Window {
public:
    void onClickResume() { Hide(); }

    void onAppPause() override;
    void onAppResume() override;
    void onShowWnd() override;
    void onHideWnd() override;
    bool onBack() override {
        onClickResume();
        return true;
    }
    void onConfirm() override { onClickResume(); }
    void OnDestroy() override;
    static void RegisterType();

private:
    bool m_leftMidRun = false;
};
