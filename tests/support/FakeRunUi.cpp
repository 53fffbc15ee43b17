#include "support/FakeRunUi.h"

#include "game/Game.h"
#include "platform/app/Engine.h"
#include "platform/ui/TextLabel.h"

FakeRunUi* FakeRunUi::Attach(Game& game) {
    Scene& scene = Engine::Get().GetScene();
    Node* hud = scene.CreateNode("FakeHud");
    // Where the icon sits does not matter to the game: far off to one side here.
    Node* icon = scene.CreateNode("GemIcon", hud);
    icon->SetPosition({30, 0, 0});
    scene.CreateNode("GemCount", hud)->AddComponent<TextLabel>();
    FakeRunUi* ui = hud->AddComponent<FakeRunUi>();
    // One object serves as both the component and its RunScreens side.
    game.m_ui = Ref<RunScreens>::FromParts(ui, ui);
    return ui;
}

void FakeRunUi::ShowWin(int level, float delay) {
    wins.push_back({Engine::Get().GetClock().TimePrecise(), level, delay});
}

Node* FakeRunUi::HudObject() { return GetNode(); }

Node* FakeRunUi::GemIcon() { return GetNode()->FindChild("GemIcon"); }

Node* FakeRunUi::GemCount() { return GetNode()->FindChild("GemCount"); }
