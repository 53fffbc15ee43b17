#pragma once
#include <map>
#include <string>

#include "platform/scene/Component.h"

class AudioSource;

// Plays the game's sound effects by name. The sounds are the direct children
// of the SoundsMan object that carry an audio source, named as the sound.
class SoundsMan : public Component {
public:
    static bool Play(const std::string& name, float delay);
    static bool PlayPitch(const std::string& name, float pitch, float delay);
    static bool Stop(const std::string& name);
    static void MuteSFX(bool mute) { m_sfxMute = mute; }
    static bool IsMuted() { return m_sfxMute; }
    static SoundsMan* Instance() { return _instance.Get(); }

    void OnCreate() override;
    void OnStart() override;
    static void RegisterType();

private:
    static AudioSource* Find(const std::string& name);
    // A copy of the sound's object, to play over itself; gone `lifetime` seconds later.
    AudioSource* Duplicate(AudioSource& source, float lifetime);

    static inline std::map<std::string, Ref<AudioSource>> m_clips;
    static inline bool m_sfxMute = false;
    static inline Ref<SoundsMan> _instance;
};
