#pragma once
#include "game/FollowCamera.h"
#include "game/PlayerHero.h"
#include "game/RunScreens.h"
#include "platform/scene/Component.h"

class LevelManager;

// Owns one run of play: starts and restarts it, routes touches to the hero
// and turns the hero's outcomes into counters, events, sounds and windows.
class Game : public Component {
public:
    Game();
    // Copied field by field (TypeRegistry::CopyFields): made anew, the copy becomes the instance.
    Game(const Game&) = delete;
    ~Game() override;

    static Game* Instance() { return _instance; }

    Ref<RunScreens> m_ui;
    Ref<LevelManager> m_levelManager;
    Ref<FollowCamera> m_cameraController;
    Ref<PlayerHero> m_hero;
    Ref<Node> m_PlayerRagdoll;
    bool m_isPressed = false;
    bool m_isFinished = false;
    int m_gemMultiplyPrize = 1;

    void Restart();
    void Continue() { Restart(); }
    // The player's touch; while a replay plays, the replay's touches reach
    // the hero instead (Touch) and the player's do not.
    void onClick(bool pressed);
    void Touch(bool pressed);
    void onGameOver();
    void onComplete();
    void onFinish();
    void AdShown(bool rewarded);
    void AdHidden(bool rewarded);
    bool IsFinished() const { return m_isFinished; }

    // How the run stands, for the report: waiting, flying, crashed, stage_finished, landing, won.
    const char* Outcome() const;
    // The hero as the component it is, for its timed calls; null without one.
    Component* HeroComponent() const;

    // How a run stood at its end, for a watch of it to put back afterwards.
    struct Stand {
        int multiplier = 1;
        bool finished = false;
        int state = 0;
    };
    Stand GetStand() const { return {m_gemMultiplyPrize, m_isFinished, static_cast<int>(m_state)}; }
    void PutStand(const Stand& s);
    // While a run is watched again nothing of it is sent to analytics.
    static bool Quiet();

    void OnStart() override;
    void OnAppPause() override;
    static void RegisterType();

private:
    void SendLevelEvent(const char* eventName);
    enum class RunState { Waiting, Flying, Crashed, StageFinished, Landing, Won };
    RunState m_state = RunState::Waiting;
    static inline Game* _instance = nullptr;
};
