#pragma once

// Game time (scaled; the game never changes the scale), real time since start,
// the last frame's duration and the fixed physics step from an accumulator.
// Inside a fixed step, Time() reads the fixed-step clock.
class Clock {
public:
    explicit Clock(float fixedStep = 0.02f, int maxStepsPerFrame = 8);

    float Time() const { return static_cast<float>(m_inFixedStep ? m_fixedTime : m_time); }
    double TimePrecise() const { return m_inFixedStep ? m_fixedTime : m_time; }
    float RealTime() const { return static_cast<float>(m_realTime); }
    double RealTimePrecise() const { return m_realTime; }
    float DeltaTime() const { return m_deltaTime; }
    float FixedDeltaTime() const { return m_fixedStep; }
    float FixedTime() const { return static_cast<float>(m_fixedTime); }
    long FrameCount() const { return m_frame; }
    long FixedStepCount() const { return m_fixedSteps; }
    bool InFixedStep() const { return m_inFixedStep; }
    // The part of a fixed step that waits in the accumulator after the
    // frame's steps, 0..1: how far drawing is between the last two steps.
    float StepFraction() const;

    int TargetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }
    bool IsEditor() const { return false; }
    bool IsDevelopmentBuild() const { return m_devBuild; }
    void SetDevelopmentBuild(bool dev) { m_devBuild = dev; }

    // Frame loop: advance both clocks, then run the fixed steps that are due.
    void BeginFrame(float gameDelta, float realDelta);
    bool NextFixedStep();  // true while another fixed step is due; enters it
    void EndFixedStep();

private:
    double m_time = 0.0;
    double m_realTime = 0.0;
    double m_fixedTime = 0.0;
    float m_deltaTime = 0.0f;
    float m_fixedStep;
    int m_maxStepsPerFrame;
    int m_stepsThisFrame = 0;
    long m_frame = 0;
    long m_fixedSteps = 0;
    int m_targetFrameRate = -1;
    bool m_inFixedStep = false;
    bool m_devBuild = false;
};
