/*
 * Takes a run from reset to result and tells the menus, camera, stats, sounds and analytics of
 * each change. Restart puts the state back to waiting, a press makes it flying, and onGameOver,
 * onComplete and onFinish move it on. Player input passes the replay check in onClick before Touch
 * acts on it. After a crash the game-over card may be delayed, and m_cardDue tells Restart that a
 * score is still to be stored. While Quiet holds, the run's analytics events are left out.
 */
#include "game/Game.h"

#include "data/SoundsMan.h"
#include "data/Stats.h"
#include "data/Vibro.h"
#include "game/LevelManager.h"
#include "game/ReplayPlayer.h"
#include "game/RingCounter.h"
#include "game/RunRecorder.h"
#include "game/RunWatch.h"
#include "game/RunHud.h"
#include "game/SkinWearer.h"
#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "platform/scene/TypeBuilder.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "services/EventTracker.h"

namespace {
// Whether the game's listeners are on the ads facade: they stay as long as
// the application runs, and so does this.
struct AdListeners {
    bool added = false;  // _adListenersAdded
};
}  // namespace

Game::Game() { _instance = this; }

Game::~Game() {
    // A newer game may have been constructed before this one goes; the pointer is then the newer
    // one's and has to stay.
    if (_instance == this) _instance = nullptr;
}

void Game::OnStart() {
    Clock& clock = Engine::Get().GetClock();
    clock.SetTargetFrameRate(clock.IsEditor() ? 10000 : 60);
    // The facade's listeners live as long as the application: added once,
    // they reach whichever game the scene holds now (a reload makes a new one).
    if (bool& added = Engine::Service<AdListeners>().added; !added) {
        added = true;
        ADs::AddShownListener([](bool rewarded) {
            if (Game* game = Instance()) game->AdShown(rewarded);
        });
        ADs::AddHiddenListener([](bool rewarded) {
            if (Game* game = Instance()) game->AdHidden(rewarded);
        });
    }
    Restart();
}

// Counts as lifting the finger, since the real release may not arrive while the application is
// paused.
void Game::OnAppPause() { onClick(false); }

void Game::Restart() {
    // The run before ends as it stood, before anything of it is reset.
    if (RunRecorder* recorder = RunRecorder::Current()) recorder->EndRun();
    // Left before its card came: the crash still counts for the best score.
    if (m_cardDue) {
        // Cancelled, or the old run's card would open over the new run.
        CancelInvoke("ShowGameOverCard");
        m_cardDue = false;
        // Has to come before scores(0) below, which wipes the score stored here.
        Stats::Instance().bestScores(Stats::Instance().scores());
    }
    // A crash view still running would otherwise slow the picture of the new run.
    Engine::Get().Poses().EndSlowView();
    if (m_ui) m_ui->EndRun();
    m_gemMultiplyPrize = 1;
    m_isFinished = false;
    m_continued = false;
    m_state = RunState::Waiting;
    Stats& stats = Stats::Instance();
    stats.scores(0);
    stats.gems(0);
    stats.rings(0);
    RingCounter::Reset();
    if (m_cameraController) {
        m_cameraController->SetAnimFinish(false);
        m_cameraController->Reset();
    }
    // Loaded before the hero is reset, because the start and finish points are read from the level
    // manager afterwards.
    m_levelManager->LoadLevel();
    if (m_hero) {
        Node* start = m_levelManager->m_startPoint.Get();
        Node* finish = m_levelManager->GetFinishPoint();
        m_hero->Reset(start ? start->Position() : glm::vec3(0.0f), finish ? finish->Position() : glm::vec3(0.0f));
    }
    if (m_ui) {
        if (RunHud* hud = m_ui->GameHud()) {
            hud->UpdateUI(stats.scores(), stats.gems(), stats.rings());
            hud->SwithIcon();
        }
    }
    if (SkinWearer* skins = SkinWearer::Get()) skins->EnableSkin();
    if (!Quiet()) {
        SendLevelEvent("LEVEL_START");
        EventTracker::SendEvent("level_start", "level", stats.level());
    }
    // Comes last, when the stage, the hero and the counters stand as the run begins with them.
    if (RunRecorder* recorder = RunRecorder::Current()) recorder->RunStarted();
}

void Game::SendLevelEvent(const char* eventName) {
    const int stage = m_levelManager->m_SubLevelIndex;
    // With a level index of 12 and sub-level 2, the event carries index 14.
    const int index = Stats::Instance().levelIndex() + stage;
    Analytics::SendEvent(eventName, "level", Stats::Instance().level(), "stage", stage, "index", index);
}

void Game::onClick(bool pressed) {
    // While a replay plays, the player's touches stop here; a direct call of Touch gets past this
    // check.
    if (ReplayPlayer* replay = ReplayPlayer::Current(); replay && replay->Playing()) return;
    Touch(pressed);
}

void Game::Touch(bool pressed) {
    // Touches while the game is still coming up are not the player's.
    if (Engine::Get().GetClock().Time() < 0.6f) return;
    // Comes after the early return, so touches that the hero does not get are not recorded either.
    if (RunRecorder* recorder = RunRecorder::Current()) recorder->Touch(pressed);
    if (pressed && m_ui) m_ui->ShowMainMenu(false);
    if (m_hero) {
        m_hero->onClick(pressed);
        // Just the first press starts the flight: a release leaves the run waiting, and later
        // presses keep the state as it is.
        if (pressed && m_state == RunState::Waiting) m_state = RunState::Flying;
    }
    m_isPressed = pressed;
}

void Game::onGameOver() {
    Stats& stats = Stats::Instance();
    if (!Quiet()) {
        SendLevelEvent("LEVEL_FAIL");
        EventTracker::SendEvent("level_finish", "level", stats.level(), "result", "lose");
    }
    SoundsMan::Play("4pok", 0.0f);
    if (m_cameraController) m_cameraController->ShowCrash();
    m_state = RunState::Crashed;
    if (m_levelManager) m_levelManager->PrepareBack();
    // With no crash view the card comes at once and m_cardDue stays false, so Restart has nothing
    // left to settle.
    if (m_crashViewTime <= 0.0f) {
        ShowGameOverCard();
        return;
    }
    // The crash is seen slowed; the card comes after it. Only the picture slows.
    Engine::Get().Poses().SlowView(m_crashViewRate, m_crashViewTime, m_crashCatchUp);
    // Until the card comes the best score is not stored; this flag lets Restart do it when the
    // player leaves early.
    m_cardDue = true;
    // The string has to match the one Restart cancels.
    Invoke("ShowGameOverCard", m_crashViewTime);
}

void Game::ShowGameOverCard() {
    // Cleared here, so that a later Restart neither cancels the call nor stores the score a second
    // time.
    m_cardDue = false;
    Stats& stats = Stats::Instance();
    // The window reads the best score before this run's is stored.
    if (m_ui) m_ui->ShowGameOver(m_levelManager->m_SubLevelIndex != 0, stats.scores());
    stats.bestScores(stats.scores());
}

void Game::onComplete() {
    if (!Quiet()) SendLevelEvent("LEVEL_COMPL");
    m_state = RunState::Landing;
}

void Game::onFinish() {
    if (!Quiet()) EventTracker::SendEvent("level_finish", "level", Stats::Instance().level(), "result", "win");
    m_isFinished = true;
    if (m_levelManager) m_levelManager->PrepareNext();
    SoundsMan::Play("game_completed", 0.0f);
    if (m_cameraController) m_cameraController->SetMove(false);
    // The state before decides: after onComplete it is Landing and becomes Won, otherwise just the
    // stage is finished.
    m_state = m_state == RunState::Landing ? RunState::Won : RunState::StageFinished;
}

void Game::AdShown(bool rewarded) {
    DebugLog::Write(std::string("AD SHOWN: ") + (rewarded ? "True" : "False"));
    // Both stay muted until AdHidden sets them again from the values in Stats.
    Vibro::Mute(true);
    SoundsMan::MuteSFX(true);
}

void Game::AdHidden(bool rewarded) {
    DebugLog::Write(std::string("AD HIDDEN: ") + (rewarded ? "True" : "False"));
    // The player's own settings come back, whatever they were before the video.
    Vibro::Mute(Stats::Instance().muteVibro());
    SoundsMan::MuteSFX(Stats::Instance().muteSFX());
}

// The hero is held by its interface, so its component is found by a run-time cast, which gives
// null when the object is not a Component.
Component* Game::HeroComponent() const { return dynamic_cast<Component*>(m_hero.Get()); }

// Sets the fields alone: no event, sound or camera change goes with it. The state must be the
// number of a RunState, as the cast does not check it.
void Game::PutStand(const Stand& s) {
    m_gemMultiplyPrize = s.multiplier;
    m_isFinished = s.finished;
    m_state = static_cast<RunState>(s.state);
}

// No watch at all counts as not quiet, so an ordinary run sends its events.
bool Game::Quiet() {
    const RunWatch* watch = RunWatch::Current();
    return watch && watch->Active();
}

const char* Game::Outcome() const {
    switch (m_state) {
        case RunState::Waiting: return "waiting";
        case RunState::Flying: return "flying";
        case RunState::Crashed: return "crashed";
        case RunState::StageFinished: return "stage_finished";
        case RunState::Landing: return "landing";
        case RunState::Won: return "won";
    }
    // For a number outside the enum, which the cast in PutStand would let in.
    return "waiting";
}

// The level manager is the one required field, because Restart uses it without a check, while the
// menus, the camera and the hero may be absent there.
void Game::RegisterType() {
    TypeRegistry::Instance()
        .Register<Game>("Game")
        .Field("m_ui", &Game::m_ui)
        .RequiredField("m_levelManager", &Game::m_levelManager)
        .Field("m_cameraController", &Game::m_cameraController)
        .Field("m_hero", &Game::m_hero)
        .Field("m_PlayerRagdoll", &Game::m_PlayerRagdoll)
        .Field("m_crashViewTime", &Game::m_crashViewTime)
        .Field("m_crashViewRate", &Game::m_crashViewRate)
        .Field("m_crashCatchUp", &Game::m_crashCatchUp)
        .Method("Restart", &Game::Restart)
        .Method("ShowGameOverCard", &Game::ShowGameOverCard)
        .Method("Continue", &Game::Continue)
        .Method("onClick", &Game::onClick);
}
