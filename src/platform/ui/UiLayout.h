#pragma once
#include <glm/glm.hpp>

#include "platform/app/Engine.h"

class Canvas;
class Camera;
class Node;

// Lays the UI out after each frame: every canvas is placed facing the main
// camera at its plane distance, scaled so one canvas unit covers its share
// of pixels there, and every widget's node whose rect changed is put where
// its rect says. Node transforms of widgets are then their places in the
// world.
class UiLayout : public EngineSystem {
public:
    void AfterFrame() override;
    static void Apply(const glm::vec2& screen);
    static void PlaceCanvas(Canvas& canvas, const Camera* camera, const glm::vec2& screen);
};
