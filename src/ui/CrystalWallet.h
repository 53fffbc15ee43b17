#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class TextLabel;

// The player's crystals, all won so far (Stats.allGems), shown wherever a
// window shows them: it reads the count each time it comes into view.
class CrystalWallet : public Component {
public:
    Ref<TextLabel> m_count;

    void OnEnable() override;
    static void RegisterType();
};
