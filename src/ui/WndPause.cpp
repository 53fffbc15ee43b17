/*
 * Raises a window over a run left in mid-air and keeps play held while it shows. onAppPause
 * decides, onAppResume acts on it, and the show and hide hooks take and release the hold.
 */
#include "ui/WndPause.h"

#include <cstring>

#include "game/Game.h"
#include "platform/app/Engine.h"
#include "platform/scene/TypeBuilder.h"

namespace {

// The hero in the air: flying the stage, or down under the parachute.
bool MidRun() {
    const Game* game = Game::Instance();
    if (!game) return false;
    const char* outcome = game->Outcome();
    return std::strcmp(outcome, "flying") == 0 || std::strcmp(outcome, "landing") == 0;
}

}  // namespace

// IsVisible() counts too, so leaving again with the window up still brings it back.
void WndPause::onAppPause() { m_leftMidRun = IsVisible() || MidRun(); }

void WndPause::onAppResume() {
    if (m_leftMidRun) Show(true);
}

void WndPause::onShowWnd() { Engine::Get().HoldPlay(true); }

void WndPause::onHideWnd() { Engine::Get().HoldPlay(false); }

void WndPause::OnDestroy() {
    // At shutdown the engine may already be gone.
    if (IsVisible() && Engine::Exists()) Engine::Get().HoldPlay(false);
}

void WndPause::RegisterType() {
    TypeRegistry::Instance()
        .Register<WndPause, Window>("WndPause")
        .Method("onClickResume", &WndPause::onClickResume);
}
