#pragma once
#include "platform/scene/Component.h"

// Narrows the camera's view on tall, narrow screens, whichever way the
// screen is held.
class CameraScaler : public Component {
public:
    static int ScreenWidth() { return _screenWidth; }    // the shorter side, pixels
    static int ScreenHeight() { return _screenHeight; }  // the longer side
    static float ScreenRatio() { return _screenRatio; }

    void OnCreate() override;
    static void RegisterType();

private:
    static inline int _screenWidth = 0;
    static inline int _screenHeight = 0;
    static inline float _screenRatio = 0.0f;
};
