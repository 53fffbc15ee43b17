#pragma once
#include <vector>

#include "game/RunHud.h"
#include "game/RunScreens.h"
#include "platform/scene/Component.h"

class Game;
class Node;

// Stands in for the UI layer: records the windows the game asks for and
// offers a HUD of plain nodes (its own object, a crystal icon, a count label
// with a text label) for what flies into it.
class FakeRunUi : public Component, public RunScreens, public RunHud {
public:
    struct Win {
        double at;  // game time of the call
        int level;
        float delay;
    };
    std::vector<Win> wins;
    int gameOvers = 0;
    bool withHud = true;

    // Puts a fake UI with its HUD nodes into the scene and hands it to the game.
    static FakeRunUi* Attach(Game& game);

    void ShowMainMenu(bool) override {}
    void ShowGameOver(bool, int) override { ++gameOvers; }
    void ShowRingCounter(int, int, float) override {}
    void ShowWin(int level, float delay) override;
    RunHud* GameHud() override { return withHud ? this : nullptr; }

    void UpdateUI(int, int, int) override {}
    void SwithIcon() override {}
    void ProgressReset(int, int) override {}
    void Rings(int) override {}
    void Gems(int) override {}
    Node* HudObject() override;
    Node* GemIcon() override;
    Node* GemCount() override;
};
