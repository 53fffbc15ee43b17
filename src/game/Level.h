#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

class Node;

// One stage object: its finish object and its sky colours.
class Level : public Component {
public:
    Ref<Node> m_finishPoint;
    Gradient m_gradient;

    void EnableLevel(bool isEnable);
    Node* GetFinishPoint() const { return m_finishPoint.Get(); }

    void OnEnable() override;
    static void RegisterType();
};
