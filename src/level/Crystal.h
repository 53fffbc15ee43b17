#pragma once
#include "level/SceneObject.h"

// A crystal placed in a stage. Taken, it hides like any scene object and
// sends a copy of its model flying into the HUD's crystal icon; with no HUD
// to fly to, there is no copy. The copies come from the HUD's pool, filled
// when the stage starts.
class Crystal : public SceneObject {
public:
    Crystal() { m_gems = 1; }

    bool m_move = false;
    float m_ui_TakeAnimSpeed = 30.0f;  // world units per second
    Ref<Node> m_go;

    void Check() override;
    void TakeUiEffect();

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    static void RegisterType();

private:
    void Arrive(Node& copy);
    void GiveBack();

    float m_giveBackIn = 0.0f;  // after arrival, until the copy is hidden
};
