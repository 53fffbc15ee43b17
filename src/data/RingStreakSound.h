#pragma once

// The sound of rings passed one after another: the "ring_streak" whoosh of
// the sounds, a little higher for each ring of the streak past the second,
// up to a limit. For the ring streak to call as each ring of a streak is
// passed; muted with the other sounds.
class RingStreakSound {
public:
    // The pitch for a streak of `rings` in a row.
    static float Pitch(int rings);
    // Plays it for a streak of `rings` (two or more); false when nothing plays.
    static bool Play(int rings);
};
