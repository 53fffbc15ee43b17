#pragma once

// Kinds of ads; the game asks only for rewarded videos.
enum class ADType { All = 0, Banner = 1, Interstitial = 2, Rewarded = 3, None = 4 };
