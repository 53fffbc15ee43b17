/*
 * Handles the panel's buttons: a level step goes through RunFlow, a replay through RunRecorder,
 * and a wipe through the stored preferences and Stats, ending in a requested reload.
 */
#include "ui/DevMenu.h"

#include "data/Stats.h"
#include "game/Game.h"
#include "game/RunFlow.h"
#include "game/RunRecorder.h"
#include "platform/app/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

void DevMenu::OnClickDevMenu() {
    // The flag has to match the node's active state at the start; if both disagree, the first
    // click flips the flag and changes nothing on screen.
    m_isOpened = !m_isOpened;
    GetNode()->SetActive(m_isOpened);
}

void DevMenu::OnClickNextLevel() {
    if (Game* game = Game::Instance()) RunFlow::StepLevel(*game, +1);
}

void DevMenu::OnClickPrevLevel() {
    if (Game* game = Game::Instance()) RunFlow::StepLevel(*game, -1);
}

void DevMenu::OnClickClearSave() {
    // The store is emptied and saved before Stats loads, so Stats reads the wiped data and not the
    // old values.
    Engine::Get().GetPrefs().DeleteAll();
    Engine::Get().GetPrefs().Save();
    // The day count starts again, as on a first launch.
    Stats::Instance().Load();
    Stats::Instance().gems(0);
    Engine::Get().RequestReload();
}

void DevMenu::OnClickSaveReplay() {
    if (RunRecorder* recorder = RunRecorder::Current()) recorder->SaveLastRun();
}

void DevMenu::RegisterType() {
    TypeRegistry::Instance()
        .Register<DevMenu>("DevMenu")
        .Field("m_isOpened", &DevMenu::m_isOpened)
        .Method("OnClickDevMenu", &DevMenu::OnClickDevMenu)
        .Method("OnClickNextLevel", &DevMenu::OnClickNextLevel)
        .Method("OnClickPrevLevel", &DevMenu::OnClickPrevLevel)
        .Method("OnClickClearSave", &DevMenu::OnClickClearSave)
        .Method("OnClickSaveReplay", &DevMenu::OnClickSaveReplay);
}
