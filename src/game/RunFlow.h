#pragma once

class Game;

// What the end-of-run windows' buttons do to the game. Every path back into
// play ends in Game.Restart or Game.Continue, with the main menu shown over
// the new run, except after a continue and a retry of the stage.
//
//   ContinueAfterCrash   game-over continue, by rewarded video: the same stage with fresh counters
//   ContinueToNextStage  ring-counter continue, by rewarded video: the next stage although rings are short
//   RetryStage           ring-counter no thanks: the same stage again
//   NextStage            ring-counter next: the next stage (after the last one, the next level)
//   TakeCrystals(m)      win window: the run's crystals credited (m = 1 plain; else times m by
//                        rewarded video), then the next level
//   RestartAfterCrash    game-over restart: the current stage, the run's crystals dropped
//   GiveUpContinue       game-over no thanks: back to the level's first stage
//   StepLevel(d)         developer menu: one level forward (d > 0) or back
//
// A rewarded step asks the ads facade for a video: no video means no change
// and one "NO_REWARDED" event; the reward arrives later, through the facade's
// callback, and only for a watched video. A development build closes the
// continue windows at once, whatever the facade answers.
class RunFlow {
public:
    static void ContinueAfterCrash(Game& game);
    static void ContinueToNextStage(Game& game);
    static void RetryStage(Game& game);
    static void NextStage(Game& game);
    static void TakeCrystals(Game& game, int multiple);
    static void RestartAfterCrash(Game& game);
    static void GiveUpContinue(Game& game);
    static void StepLevel(Game& game, int delta);
    // Stats.allGems += gemScore × the run's crystal multiplier.
    static void SetGemsCount(Game& game, int gemScore);
};
