#pragma once
#include "platform/core/Ref.h"
#include "ui/Window.h"

class Node;
class TextLabel;
class Toggle;

// The window over a fresh run before its first touch: how to play, the level,
// and a settings panel with the sound and vibration switches and rate-us. The
// stored settings are applied at launch. A new launch and a new level open on
// the title; over a level's later stage it shows that stage instead
// ("STAGE 2 of 3", the HUD's bar showing the level) and how to play.
class WndMainMenu : public Window {
public:
    Ref<Node> m_settings;
    Ref<Node> m_btnDubl;  // shown at start: the how-to-play hint
    Ref<Toggle> m_sfxMute;    // on: sound effects muted
    Ref<Toggle> m_vibroMute;  // on: vibration off
    Ref<TextLabel> m_txtLevel;  // optional: "LEVEL 3", or the stage over a level's later stage
    Ref<Node> m_title;          // optional: the game's name, shown on the title only

    void onShowWnd() override;
    void onClickSettings();
    void onClickMute();
    void onClickVibro();
    void onClickRateUS();

    bool onBack() override;
    void OnStart() override;
    static void RegisterType();
};
