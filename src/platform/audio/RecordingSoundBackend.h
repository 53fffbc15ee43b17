#pragma once
#include <string>
#include <vector>

#include "platform/audio/SoundBackend.h"

// Plays nothing and keeps a list of what was played, with its game time; a
// voice counts as playing for the clip's length at its pitch (or until
// stopped, when it loops), time paused not counted. For headless runs, tests
// and the run report.
class RecordingSoundBackend : public SoundBackend {
public:
    struct Played {
        std::string clip;
        double time;
        float volume;
        float pitch;
    };

    RecordingSoundBackend();
    int Play(const AudioClipHandle& clip, float volume, float pitch, bool loop) override;
    void Stop(int voice) override;
    void Pause(int voice, bool paused) override;
    void HoldAll(bool held) override;
    // Paused by its source, or held with every voice.
    bool IsPaused(int voice) const;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetPitch(int voice, float pitch) override;
    void SetOutputGain(float gain) override { m_outputGain = gain; }
    float OutputGain() const { return m_outputGain; }

    const std::vector<Played>& PlayedSounds() const { return m_played; }
    void ClearRecord() { m_played.clear(); }

private:
    struct Voice {
        int id;
        double end;              // game time; infinite while looping
        double pausedAt = -1.0;  // while paused or held, since when
        bool paused = false;     // by its source
        bool held = false;       // by HoldAll
    };
    static double Now();
    static void Halt(Voice& v, double now);
    static void GoOn(Voice& v, double now);
    std::vector<Played> m_played;
    std::vector<Voice> m_voices;
    int m_nextId = 1;
    bool m_holding = false;
    float m_outputGain = 1.0f;
};
