#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

// Plays a clip (a name under assets/sounds/) at a volume and pitch, at once
// or after a delay in game time.
class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);  // a copy plays nothing yet

    std::string m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_playOnAwake = false;

    void Play();
    void PlayDelayed(float seconds);
    void Stop();  // also cancels a delayed play
    // Holds the sound where it is, or lets it go on from there.
    void Pause(bool paused);
    bool IsPlaying() const;
    bool isPlaying() const { return IsPlaying(); }
    float volume() const { return m_volume; }
    void volume(float v);
    float pitch() const { return m_pitch; }
    void pitch(float p);
    // Changes the clip; a playing sound goes on.
    void SetClip(const std::string& name);
    const AudioClipHandle& Clip();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    static void RegisterType();

private:
    AudioClipHandle m_loaded;
    std::string m_loadedName;
    int m_voice = 0;
    double m_playAt = -1.0;  // a pending delayed play, in game time
};
