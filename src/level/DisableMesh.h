#pragma once
#include "platform/scene/Component.h"

// Hides its object when the hero touches it.
class DisableMesh : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    static void RegisterType();
};
