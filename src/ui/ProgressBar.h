#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

class Image;
class Node;

// The HUD's stage bar: one slot per stage of the level. Finished stages show
// a fill in the finished colour, the current stage a fill in the current
// colour, later stages an empty slot; slots past the level's stage count hide.
class ProgressBar : public Component {
public:
    std::vector<Ref<Node>> m_SubLevelsImage;  // each slot's first child is its fill
    Color m_colComplete{1.0f};
    Color m_colCurrent{1.0f};

    // A stage count not smaller than the slot count is refused with an error
    // line, and the bar keeps its look.
    void Reset(int count, int complete);

    static void RegisterType();

private:
    Image* EnableItem(int i, bool enable);
    Image* EnableItem(int i, bool enable, const Color& col);
    void ShowItem(int i, bool show);
};
