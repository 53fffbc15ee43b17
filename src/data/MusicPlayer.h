#pragma once
#include <string>

#include "platform/scene/Component.h"

class AudioSource;

// The music of the stage being played: one loop at a time on the audio
// source of its object, well under the effects. Each stage names its loop
// (Level.m_music); the same loop goes on unbroken from stage to stage, and
// another one fades in. Held where it is while the sound is switched off
// (SoundsMan's mute, also set while a rewarded video plays) and while the
// game is paused (Engine::Pause holds every sound), going on from there after.
class MusicPlayer : public Component {
public:
    static MusicPlayer* Instance() { return _instance; }

    Ref<AudioSource> m_source;  // looping
    float m_volume = 0.4f;
    float m_fadeIn = 1.2f;      // seconds for a new loop to come up to its volume

    // The loop to play (a clip name); "" for none.
    void PlayLoop(const std::string& clip);
    const std::string& Loop() const { return m_loop; }
    bool IsHeard() const;

    ~MusicPlayer() override;
    void OnCreate() override;
    void OnUpdate() override;
    static void RegisterType();

private:
    void Apply();

    std::string m_loop;
    bool m_started = false;  // the loop's voice is there, playing or held
    bool m_held = false;
    float m_fade = 0.0f;     // 0..1 of the way up
    static inline MusicPlayer* _instance = nullptr;
};
