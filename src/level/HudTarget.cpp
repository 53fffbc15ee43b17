/*
 * Hud goes from the game to its screens and gives null at the first missing link, so callers must
 * check before using a widget.
 */
#include "level/HudTarget.h"

#include "game/Game.h"
#include "game/RunHud.h"
#include "game/RunScreens.h"
#include "platform/scene/Node.h"
#include "platform/ui/UiRect.h"

RunHud* HudTarget::Hud() {
    Game* game = Game::Instance();
    RunScreens* ui = game ? game->m_ui.Get() : nullptr;
    return ui ? ui->GameHud() : nullptr;
}

glm::vec3 HudTarget::WorldPoint(Node& widget) {
    if (UiRect* rect = widget.GetComponent<UiRect>()) return rect->WorldPosition();
    return widget.Position();
}
