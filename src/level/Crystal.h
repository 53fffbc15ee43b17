#pragma once
#include "level/SceneObject.h"

// A crystal placed in a stage. Taken, it hides like any scene object and
// sends a copy of its model flying into the HUD's crystal icon; with no HUD
// to fly to, the copy is not made.
class Crystal : public SceneObject {
public:
    Crystal() { m_gems = 1; }

    bool m_move = false;
    float m_ui_TakeAnimSpeed = 30.0f;  // world units per second
    Ref<Node> m_go;

    void Check() override;
    void TakeUiEffect();

    void OnUpdate() override;
    static void RegisterType();

private:
    void Arrive(Node& copy);
};
