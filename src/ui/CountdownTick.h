#pragma once
#include <string>

#include "platform/scene/Component.h"

class TextLabel;

// The tick of a countdown: plays its sound each time the seconds on the
// label (on its node) change while it is shown, not when it opens.
class CountdownTick : public Component {
public:
    std::string m_sound = "tick";

    void OnEnable() override;
    void OnUpdate() override;
    static void RegisterType();

private:
    std::string m_shown;
};
