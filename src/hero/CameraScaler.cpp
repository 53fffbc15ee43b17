/*
 * Measures the screen once at creation and sets a narrower field of view when its shorter side is
 * at most 0.55 of the longer.
 */
#include "hero/CameraScaler.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

void CameraScaler::OnCreate() {
    _screenWidth = std::min(Screen::Width(), Screen::Height());
    _screenHeight = std::max(Screen::Width(), Screen::Height());
    _screenRatio = _screenHeight > 0 ? static_cast<float>(_screenWidth) / static_cast<float>(_screenHeight) : 0.0f;
    // 1080 by 2400 gives 0.45 and narrows; 1080 by 1920 gives 0.5625 and does not.
    if (_screenHeight > 0 && _screenRatio <= 0.55f)
        if (Camera* camera = GetNode()->GetComponent<Camera>()) camera->fieldOfView(46.0f);
}

void CameraScaler::RegisterType() { TypeRegistry::Instance().Register<CameraScaler>("CameraScaler"); }
