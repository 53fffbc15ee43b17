#pragma once
#include <memory>
#include <string>

#include "platform/audio/WavFile.h"

// A sound loaded from a WAV file under assets/sounds/: "ring" is sounds/ring.wav.
struct AudioClip {
    std::string name;
    WavFile wav;

    float Length() const { return wav.Duration(); }
    // Shared; null (and one message naming the file) when it cannot be read.
    static std::shared_ptr<const AudioClip> Load(const std::string& name);
};

using AudioClipHandle = std::shared_ptr<const AudioClip>;
