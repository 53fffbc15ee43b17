/*
 * Hands its node back to SoundsMan for reuse; without an instance the call does nothing.
 */
#include "data/SoundCopy.h"

#include "data/SoundsMan.h"
#include "platform/scene/TypeBuilder.h"

void SoundCopy::Shelve() {
    if (SoundsMan* sounds = SoundsMan::Instance()) sounds->Shelve(*GetNode());
}

void SoundCopy::RegisterType() { TypeRegistry::Instance().Register<SoundCopy>("SoundCopy").Method("Shelve", &SoundCopy::Shelve); }
