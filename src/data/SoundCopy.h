#pragma once
#include "platform/scene/Component.h"

// On a copy of a sound's object that plays the sound over itself: when its
// time is up it leaves the sounds and waits, silent, to be used again
// (SoundsMan keeps the copies so that playing needs no new objects).
class SoundCopy : public Component {
public:
    void Shelve();
    static void RegisterType();
};
