#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/GhostTrack.h"
#include "game/Replay.h"
#include "platform/app/Engine.h"

class BestRuns;

// Records every run as it is played, from Game::Restart on: the stage, the
// random generator and the stage objects' carried states as the run began,
// then the touches the hero takes and the hero's own timed calls, each at
// the number of the run's physics steps done when it came. Frames do not
// come into it, so a run flown in a window at any frame rate plays back the
// same. A run ends at the next restart, a reload, the game's end, or
// TailSteps after its outcome; a finished stage's run is offered to the
// stage's best runs, with the track of where the hero flew for its ghost.
// Nothing is recorded while a replay plays.
class RunRecorder : public EngineSystem {
public:
    static constexpr long TailSteps = 1500;  // half a minute of the end is kept
    static constexpr long GhostTailSteps = 100;  // the ghost's track goes on two seconds past the outcome

    explicit RunRecorder(Engine& engine);
    ~RunRecorder() override;
    static RunRecorder* Current() { return _current; }

    // Game::Restart: the run going on ends, then the new one starts.
    void EndRun();
    void RunStarted();
    void Touch(bool pressed);
    // The last run the hero flew: the one going on, as it stands, or the
    // last that ended; none when the hero has not flown yet.
    std::optional<Replay> LastRun() const;
    // The developer menu's key: the last run as last-run.replay in the data
    // folder, and its address part (?replay=...) in the debug log; false when
    // no run was flown or it cannot be written.
    bool SaveLastRun();
    bool Recording() const { return m_recording; }
    // Counts the runs begun, so that a ghost knows a new one.
    long RunNumber() const { return m_runNumber; }
    // Steps since the hero's first press in the run going on, with the part
    // of a step the frame is into; negative before it.
    double StepsSinceFirstPress() const;

    // A run's outcome and its step, the first time the game has one, once
    // `steps` steps are done; then the rest of how it ends as the game stands.
    static void NoteOutcome(Replay& run, long steps);
    static void FillEnd(Replay& run);

    void BeforeFixedStep(float dt) override;
    void FixedStep(float dt) override;
    void BeforeSceneUnload() override;

private:
    long StepsDone() const;
    void Finish();
    void Record(Replay::Event event);
    void Sample();

    Engine& m_engine;
    std::unique_ptr<BestRuns> m_best;
    Replay m_run;
    GhostTrack m_track;
    std::optional<Replay> m_last;
    long m_firstPress = -1;  // the run's step of its first press
    long m_runNumber = 0;
    long m_startStep = 0;
    bool m_recording = false;
    bool m_begun = false;  // the first step's snapshot is taken
    static inline RunRecorder* _current = nullptr;
};
