#pragma once

class SkyRenderer;

// The run's camera as the game controls it (the hero layer implements it).
class FollowCamera {
public:
    virtual ~FollowCamera() = default;
    virtual void Reset() = 0;
    virtual void SetAnimFinish(bool animFinish) = 0;  // the finish shot
    virtual void SetMove(bool isMove) = 0;            // live, or idle after a crash or a win
    virtual SkyRenderer* GetSkyRenderer() = 0;
};
