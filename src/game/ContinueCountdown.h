#pragma once

// The timed continue offer of the end-of-run windows: 6.5 seconds, shown as
// 6, 5, 4, 3, 2, 1 (never 0); the offer is over about 5.5 s after it began.
class ContinueCountdown {
public:
    static constexpr float Length = 6.5f;

    void Start() { m_timeShow = Length; }
    void Stop() { m_timeShow = -1.0f; }
    bool IsRunning() const { return m_timeShow > 0.0f; }
    float TimeLeft() const { return m_timeShow; }

    struct Tick {
        int label = -1;      // the number to show this frame; -1 while not running
        bool ended = false;  // the offer ended in this frame
    };
    // One frame of `dt` seconds.
    Tick Update(float dt);

private:
    float m_timeShow = -1.0f;  // seconds left while above 0; -1 stopped
};
