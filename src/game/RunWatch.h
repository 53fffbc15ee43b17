#pragma once
#include "game/Game.h"
#include "platform/app/Engine.h"

// Watching the run just flown, from the ring counter or the win window: the
// window steps aside, the run plays again (ReplayPlayer) with the camera of
// play at 1x or 2x, and a second after its end, or at once when a tap or
// Back skips it, the window comes back with the run's counters as they were.
// Nothing of the watched run is recorded or sent; a skipped one leaves the
// stage at its start behind the window, which every way on restarts anyway.
class RunWatch : public EngineSystem {
public:
    static constexpr double Linger = 1.0;  // real seconds the end stays on screen

    explicit RunWatch(Engine& engine);
    ~RunWatch() override;
    static RunWatch* Current() { return _current; }

    // False, changing nothing, when no run was flown.
    bool Start();
    void Skip();
    void SetFast(bool fast);
    bool Fast() const { return m_fast; }
    // From the start to the window's return.
    bool Active() const { return m_active; }

    void AfterFrame() override;

private:
    void End(bool played);

    Engine& m_engine;
    bool m_active = false;
    bool m_fast = false;
    double m_doneAt = -1.0;
    int m_scores = 0, m_gems = 0, m_rings = 0;
    Game::Stand m_stand;
    static inline RunWatch* _current = nullptr;
};
