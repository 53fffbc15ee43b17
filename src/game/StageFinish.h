#pragma once

// The finish object of a stage: whether it ends the level's last stage (the
// level layer implements it).
class StageFinish {
public:
    virtual ~StageFinish() = default;
    virtual void SetFinishRing(bool subLevelLast) = 0;
    virtual bool lastSubLevel() const = 0;
};
