#pragma once
#include "platform/audio/AudioClip.h"

// Where sounds go: a sound device, or a recorder when there is none.
// A voice is a sound being played; 0 is no voice.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // Makes ready what the first play of a clip would (a device buffer).
    virtual void Prepare(const AudioClipHandle& /*clip*/) {}
    virtual int Play(const AudioClipHandle& clip, float volume, float pitch, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    // A paused voice stays where it was, not playing, until it goes on.
    virtual void Pause(int voice, bool paused) = 0;
    // The game is paused (minimised, in the background): every voice stops
    // where it is and new ones start stopped; let go, they go on, except
    // those their own sources paused.
    virtual void HoldAll(bool held) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetPitch(int voice, float pitch) = 0;
    // The gain of everything it plays (0: silent, 1: as set per voice).
    virtual void SetOutputGain(float gain) = 0;
};
