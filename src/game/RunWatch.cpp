/*
 * Runs the last flown run again and then puts the game back as it stood. Start keeps the counters
 * and the game's stand and hands the run to the replay player. AfterFrame waits for the player to
 * be done, and End, which Skip reaches too, stops it and restores what Start kept.
 */
#include "game/RunWatch.h"

#include "data/Stats.h"
#include "game/ReplayPlayer.h"
#include "game/RunHud.h"
#include "game/RunRecorder.h"
#include "game/RunScreens.h"

RunWatch::RunWatch(Engine& engine) : m_engine(engine) { _current = this; }

RunWatch::~RunWatch() {
    if (_current == this) _current = nullptr;
}

bool RunWatch::Start() {
    Game* game = Game::Instance();
    RunRecorder* recorder = RunRecorder::Current();
    ReplayPlayer* player = ReplayPlayer::Current();
    if (m_active || !game || !recorder || !player || player->Playing()) return false;
    // Closes the recording before it is read, so LastRun gives an ended run.
    recorder->EndRun();
    std::optional<Replay> run = recorder->LastRun();
    if (!run) return false;
    const Stats& stats = Stats::Instance();
    m_scores = stats.scores();
    m_gems = stats.gems();
    m_rings = stats.rings();
    m_stand = game->GetStand();
    m_active = true;
    m_doneAt = -1.0;
    if (RunScreens* ui = game->m_ui.Get()) ui->Watching(true);
    player->Play(std::move(*run), false);
    return true;
}

void RunWatch::Skip() {
    if (m_active) End(false);
}

void RunWatch::SetFast(bool fast) {
    m_fast = fast && m_active;
    m_engine.SetTimeScale(m_fast ? 2.0f : 1.0f);
}

void RunWatch::AfterFrame() {
    const ReplayPlayer* player = ReplayPlayer::Current();
    if (!m_active || !player || !player->Done()) return;
    const double now = m_engine.GetClock().RealTimePrecise();
    // Stamped once, on the first done frame: done at 12.0, the watch ends on the first frame from
    // 13.0 on. Real time keeps 2x from halving the wait.
    if (m_doneAt < 0.0) m_doneAt = now;
    if (!player->Failure().empty() || now - m_doneAt >= Linger) End(player->Failure().empty());
}

void RunWatch::End(bool played) {
    if (ReplayPlayer* player = ReplayPlayer::Current()) player->Stop();
    SetFast(false);
    Game* game = Game::Instance();
    if (!game) {
        m_active = false;
        return;
    }
    // Cut short, the hero would fly on behind the window: back to the start.
    if (!played) game->Restart();
    // Written after the restart above, so the kept values have the last word.
    Stats& stats = Stats::Instance();
    stats.scores(m_scores);
    stats.gems(m_gems);
    stats.rings(m_rings);
    game->PutStand(m_stand);
    RunScreens* ui = game->m_ui.Get();
    if (RunHud* hud = ui ? ui->GameHud() : nullptr) hud->UpdateUI(m_scores, m_gems, m_rings);
    m_active = false;
    if (ui) ui->Watching(false);
}
