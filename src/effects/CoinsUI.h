#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

// Shows a payment as a burst of coins that pop out into a ring, pause and fly
// to a target, reporting their arrival in portions of up to four.
class CoinsUI : public Component {
public:
    Ref<Node> m_coinTemplate;
    Ref<Node> m_startPoint;  // a child of this object
    std::function<void(int)> m_flyComplete;

    void Spawn(int count, const glm::vec3& carPos, std::function<void(int)> flyCompl);
    // carPos: the world point the coins fly to.
    void Spawn(int count, const glm::vec3& carPos);
    void FlyComplAct(int c);

    static void RegisterType();
};
