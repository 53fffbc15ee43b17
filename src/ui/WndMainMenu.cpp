/*
 * Runs the main menu: stored sound and vibration settings are applied once at start, the toggles
 * and the level text are refreshed on every opening, and clicks write back to Stats before the
 * sound or vibration layer is told. Stats holds the lasting value, and the toggles only mirror it.
 */
#include "ui/WndMainMenu.h"

#include "data/CoreConfig.h"
#include "data/SoundsMan.h"
#include "data/Stats.h"
#include "data/Vibro.h"
#include "game/LevelManager.h"
#include "platform/app/PageOpener.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "services/Analytics.h"
#include "ui/UIProc.h"

void WndMainMenu::OnStart() {
    if (Node* n = m_btnDubl.Get()) n->SetActive(true);
    const Stats& stats = Stats::Instance();
    Vibro::Mute(stats.muteVibro());
    SoundsMan::MuteSFX(stats.muteSFX());
}

void WndMainMenu::onShowWnd() {
    if (Node* n = m_settings.Get()) n->SetActive(false);
    const Stats& stats = Stats::Instance();
    // Set without notifying, so that filling in the stored value does not count as a change made
    // by the player.
    if (Toggle* t = m_sfxMute.Get()) t->SetIsOnWithoutNotify(stats.muteSFX());
    if (Toggle* t = m_vibroMute.Get()) t->SetIsOnWithoutNotify(stats.muteVibro());
    const LevelManager* lm = LevelManager::Instance();
    // The index counts from 0: at index 1 of 3 stages the text reads "STAGE 2 of 3", while index 0
    // shows the title and the level number. A missing LevelManager also gives 0, so lm is not null
    // wherever its stage amount is read.
    const int stage = lm ? lm->m_SubLevelIndex : 0;
    const bool title = stage == 0;
    if (Node* n = m_title.Get()) n->SetActive(title);
    if (TextLabel* t = m_txtLevel.Get())
        t->text(title ? "LEVEL " + std::to_string(stats.level())
                      : "STAGE " + std::to_string(stage + 1) + " of " + std::to_string(lm->m_SubLevelsAmount));
}

void WndMainMenu::onClickSettings() {
    if (Node* n = m_settings.Get()) n->SetActive(!n->ActiveSelf());
    Analytics::SendEvent("click_SETTINGS", "level", Stats::Instance().level());
}

void WndMainMenu::onClickMute() {
    Stats& stats = Stats::Instance();
    // Toggle on means muted. Without a toggle the stored value stays and is simply applied again.
    if (Toggle* t = m_sfxMute.Get()) stats.muteSFX(t->isOn());
    SoundsMan::MuteSFX(stats.muteSFX());
}

void WndMainMenu::onClickVibro() {
    Stats& stats = Stats::Instance();
    if (Toggle* t = m_vibroMute.Get()) stats.muteVibro(t->isOn());
    Vibro::Mute(stats.muteVibro());
}

void WndMainMenu::onClickRateUS() {
    Analytics::SendEvent("click_SETTINGS_RATE_US", "level", Stats::Instance().level());
    UIProc* ui = UIProc::Instance();
    // The page opens only when there is no controller or the rate window did not open, so one
    // click never leads to both.
    if (!ui || !ui->ShowRateUS(true)) PageOpener::Open(CoreConfig::GetMyURL());
}

bool WndMainMenu::onBack() {
    // An open settings panel closes first; from the menu itself the game quits.
    if (Node* n = m_settings.Get(); n && n->ActiveSelf()) {
        n->SetActive(false);
        return true;
    }
    return false;
}

void WndMainMenu::RegisterType() {
    TypeRegistry::Instance()
        .Register<WndMainMenu, Window>("WndMainMenu")
        .Field("m_settings", &WndMainMenu::m_settings)
        .Field("m_btnDubl", &WndMainMenu::m_btnDubl)
        .Field("m_sfxMute", &WndMainMenu::m_sfxMute)
        .Field("m_vibroMute", &WndMainMenu::m_vibroMute)
        .Field("m_txtLevel", &WndMainMenu::m_txtLevel)
        .Field("m_title", &WndMainMenu::m_title)
        .Method("onClickSettings", &WndMainMenu::onClickSettings)
        .Method("onClickMute", &WndMainMenu::onClickMute)
        .Method("onClickVibro", &WndMainMenu::onClickVibro)
        .Method("onClickRateUS", &WndMainMenu::onClickRateUS);
}
