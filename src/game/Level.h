#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

class Node;

// One stage object: its finish object, its sky colours and music, and the
// box around its ground and landing platforms, outside which no run goes on.
class Level : public Component {
public:
    Ref<Node> m_finishPoint;
    Gradient m_gradient;
    std::string m_music;  // the loop played while it is the stage (a clip name); "": what was playing goes on

    void EnableLevel(bool isEnable);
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
