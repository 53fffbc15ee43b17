#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class Node;

// A small line at the foot of the screen while this copy of the game cannot
// save because another copy holds the data folder; it goes once the store
// has taken the folder over. It takes no touches, so play goes on under it.
class SaveNotice : public Component {
public:
    Ref<Node> m_panel;

    void OnUpdate() override;
    static void RegisterType();

private:
    bool m_shown = false;
};
