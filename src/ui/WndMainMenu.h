#pragma once
#include "platform/core/Ref.h"
#include "ui/Window.h"

class Node;
class TextLabel;
class Toggle;

// The window over a fresh run before its first touch: how to play, the level,
// and a settings panel with the sound, vibration and ghost switches and
// rate-us. The stored settings are applied at launch.
class WndMainMenu : public Window {
public:
    Ref<Node> m_settings;
    Ref<Node> m_btnDubl;  // shown at start: the how-to-play hint
    Ref<Toggle> m_sfxMute;    // on: sound effects muted
    Ref<Toggle> m_vibroMute;  // on: vibration off
    Ref<Toggle> m_ghostOff;   // on: no ghost of the best run
    Ref<TextLabel> m_txtLevel;  // optional: "LEVEL 3"

    void onShowWnd() override;
    void onClickSettings();
    void onClickMute();
    void onClickVibro();
    void onClickGhost();
    void onClickRateUS();
    void onClickShop() {}

    bool onBack() override;
    void OnStart() override;
    static void RegisterType();
};
