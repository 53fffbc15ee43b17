#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/audio/SoundBackend.h"

// Sounds through OpenAL-soft: one buffer per clip, a fixed pool of sources.
class OpenAlSoundBackend : public SoundBackend {
public:
    OpenAlSoundBackend() = default;
    ~OpenAlSoundBackend() override;
    OpenAlSoundBackend(const OpenAlSoundBackend&) = delete;
    OpenAlSoundBackend& operator=(const OpenAlSoundBackend&) = delete;

    // False with the reason when there is no sound device.
    bool Open(std::string& error);
    void Close();

    void Prepare(const AudioClipHandle& clip) override;
    int Play(const AudioClipHandle& clip, float volume, float pitch, bool loop) override;
    void Stop(int voice) override;
    void Pause(int voice, bool paused) override;
    void HoldAll(bool held) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetPitch(int voice, float pitch) override;
    void SetOutputGain(float gain) override;

private:
    static constexpr int SourceCount = 32;
    unsigned BufferOf(const AudioClipHandle& clip);
    int SourceIndex(int voice) const;

    void* m_device = nullptr;
    void* m_context = nullptr;
    std::map<const AudioClip*, unsigned> m_buffers;
    std::vector<AudioClipHandle> m_clips;  // keeps buffered clips alive
    unsigned m_sources[SourceCount] = {};
    int m_voiceOf[SourceCount] = {};
    bool m_heldPlaying[SourceCount] = {};  // held by HoldAll while playing: to go on when let go
    bool m_holding = false;
    int m_nextVoice = 1;
};
