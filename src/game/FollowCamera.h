#pragma once

class SkyRenderer;

// The run's camera as the game controls it (the hero layer implements it).
class FollowCamera {
public:
    virtual ~FollowCamera() = default;
    virtual void Reset() = 0;
    virtual void SetAnimFinish(bool animFinish) = 0;  // the finish shot
    virtual void SetMove(bool isMove) = 0;            // live, or idle after a crash or a win
    // After a crash: the camera turns to the hero where it fell.
    virtual void ShowCrash() { SetMove(false); }
    virtual SkyRenderer* GetSkyRenderer() = 0;
};
