#pragma once
#include <string>

#include "game/Replay.h"
#include "platform/app/Engine.h"

// Plays a replay in place of the player. Once the game has come up (its
// touches count from 0.6 s on) it starts the recorded stage afresh, puts the
// random generator and the stage's carried states back as the run began,
// and from then on gives the hero the recorded touches and timed calls
// before the physics step they came before; the hero's own timed calls are
// held meanwhile, so they fall where they fell. The player's touches do not
// reach the game while it plays. After the recorded steps it lets go. One
// player serves the engine: --replay's, then each watch of a run.
class ReplayPlayer : public EngineSystem {
public:
    explicit ReplayPlayer(Engine& engine);
    ~ReplayPlayer() override;
    static ReplayPlayer* Current() { return _current; }

    // Plays `replay` from the next step on (a watch: from its stage as it
    // stands, since the game has long come up); quits the game after it when asked.
    void Play(Replay replay, bool quitAtEnd);
    // Stops where it is: the hero is the player's again.
    void Stop();
    // A replay that does not load in the game (a page's address): a message
    // box says so once the game is up, and the game plays on.
    void Refuse(const std::string& why);

    // Starting or playing: the replay has the hero.
    bool Playing() const { return m_state == State::Starting || m_state == State::Playing; }
    bool Done() const { return m_state == State::Done; }
    // A replay was given (and may have ended).
    bool Given() const { return m_state != State::Idle; }
    const Replay& Recorded() const { return m_replay; }
    long PlayedSteps() const { return m_played; }
    // Why it stopped short, if it did.
    const std::string& Failure() const { return m_failure; }
    // The run as it played out so far, in the replay's terms (as it ended, once done).
    Replay Played() const;

    void BeforeFixedStep(float dt) override;
    void FixedStep(float dt) override;

private:
    enum class State { Idle, Waiting, Starting, Playing, Done };
    void Begin();
    void Give(const Replay::Event& e);
    void Fail(const std::string& failure);
    void LetGo();
    void Say(const std::string& what);

    Engine& m_engine;
    Replay m_replay;
    Replay m_result;  // the outcome as it comes
    bool m_quitAtEnd = false;
    State m_state = State::Idle;
    long m_startStep = 0;
    long m_played = 0;
    size_t m_next = 0;
    std::string m_failure;
    std::string m_refused;  // said when the game is up
    static inline ReplayPlayer* _current = nullptr;
};
