#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

// A test component: at its first activation, moves its object to another
// object's position over 10 s with an effect.
class TestMove : public Component {
public:
    Ref<Node> m_moveTo;

    void OnStart() override;

    static void RegisterType();
};
