#include "platform/time/Clock.h"

Clock::Clock(float fixedStep, int maxStepsPerFrame) : m_fixedStep(fixedStep), m_maxStepsPerFrame(maxStepsPerFrame) {}

void Clock::BeginFrame(float gameDelta, float realDelta) {
    // A long stall (debugger, slow disk) must not turn into a burst of steps.
    const float maxDelta = m_fixedStep * static_cast<float>(m_maxStepsPerFrame);
    if (gameDelta > maxDelta) gameDelta = maxDelta;
    if (gameDelta < 0.0f) gameDelta = 0.0f;
    ++m_frame;
    m_deltaTime = gameDelta;
    m_time += gameDelta;
    m_realTime += realDelta > 0.0f ? realDelta : 0.0f;
    m_stepsThisFrame = 0;
}

bool Clock::NextFixedStep() {
    // A little slack so a frame of exactly n steps is not shortened by rounding.
    if (m_stepsThisFrame >= m_maxStepsPerFrame) {
        if (m_fixedTime + m_fixedStep <= m_time) m_fixedTime = m_time - m_fixedStep * 0.5;  // drop the backlog
        return false;
    }
    if (m_fixedTime + m_fixedStep > m_time + 1e-7) return false;
    m_fixedTime += m_fixedStep;
    ++m_stepsThisFrame;
    ++m_fixedSteps;
    m_inFixedStep = true;
    return true;
}

void Clock::EndFixedStep() { m_inFixedStep = false; }

float Clock::StepFraction() const {
    if (!(m_fixedStep > 0.0f)) return 1.0f;
    const double f = (m_time - m_fixedTime) / static_cast<double>(m_fixedStep);
    return static_cast<float>(f < 0.0 ? 0.0 : f > 1.0 ? 1.0 : f);
}
