#pragma once
#include <glm/glm.hpp>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

class Node;

// One stage object: its finish object, its sky colours, its crystals, and the
// box around its ground and landing platforms, outside which no run goes on.
// A level pays the crystals of its last stage only, so a stage shows its
// crystals only while it is one (as its finish shows the landing platform):
// past the end of the row play wraps around and the same stage object may
// stand at another place in its level.
class Level : public Component {
public:
    Ref<Node> m_finishPoint;
    Ref<Node> m_crystals;  // the group of the stage's crystals
    Gradient m_gradient;

    void EnableLevel(bool isEnable);
    void ShowCrystals(bool show);
    Node* GetFinishPoint() const { return m_finishPoint.Get(); }
    // The world box around the colliders of the stage's "Ground" and
    // "PlatformCollider" layers; false while none is in the world.
    bool GroundBounds(glm::vec3& min, glm::vec3& max);

    void OnEnable() override;
    static void RegisterType();

private:
    bool m_haveBounds = false;  // measured since the stage was last enabled
    glm::vec3 m_boundsMin{0.0f};
    glm::vec3 m_boundsMax{0.0f};
};
