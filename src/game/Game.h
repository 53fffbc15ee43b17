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
    // A crash is seen before its card: for this long the picture runs slowed
    // by m_crashViewRate (then catches up m_crashCatchUp times as fast under
    // the card); 0 opens the card at once.
    float m_crashViewTime = 0.0f;
    float m_crashViewRate = 0.3f;
    float m_crashCatchUp = 3.0f;

    void Restart();
    // The same stage again after a crash, by rewarded video.
    void Continue() {
        Restart();
        m_continued = true;
    }
    // The player's touch; while a replay plays, the replay's touches reach
    // the hero instead (Touch) and the player's do not.
    void onClick(bool pressed);
    void Touch(bool pressed);
    void onGameOver();
    // The game-over card, once the crash has been seen.
    void ShowGameOverCard();
    void onComplete();
    void onFinish();
    void AdShown(bool rewarded);
    void AdHidden(bool rewarded);
    bool IsFinished() const { return m_isFinished; }
    // This run is a continue (until the next Restart).
    bool Continued() const { return m_continued; }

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
    bool m_continued = false;
    bool m_cardDue = false;  // a crash's card waits for the crash to be seen
    static inline Game* _instance = nullptr;
};
