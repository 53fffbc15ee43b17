/*
 * Passes start-up registration on to four components; SoundsMan's own call registers SoundCopy as
 * well.
 */
#include "data/DataTypes.h"

#include "data/MusicPlayer.h"
#include "data/SoundsMan.h"
#include "data/TimeAntiCheat.h"
#include "data/TimerCall.h"

void RegisterDataTypes() {
    TimerCall::RegisterType();
    TimeAntiCheat::RegisterType();
    SoundsMan::RegisterType();
    MusicPlayer::RegisterType();
}
