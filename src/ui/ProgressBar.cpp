/*
 * Shows one slot per stage and lights its fill by progress. Reset sets the fill and its colour,
 * then the slot's visibility.
 */
#include "ui/ProgressBar.h"

#include <cstdio>

#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Image.h"

void ProgressBar::Reset(int count, int complete) {
    const int slots = static_cast<int>(m_SubLevelsImage.size());
    // The count must stay below the number of slots: five slots take up to 4. A larger count
    // leaves the bar as it was.
    if (count >= slots) {
        std::fprintf(stderr, "the number of sublevels should not exceed 4\n");
        return;
    }
    for (int i = 0; i < slots; ++i) {
        // With complete at 2, slots 0 and 1 get the complete colour, slot 2 the current one, and
        // later fills are off.
        EnableItem(i, i <= complete, i < complete ? m_colComplete : m_colCurrent);
        ShowItem(i, i < count);
    }
}

Image* ProgressBar::EnableItem(int i, bool enable) {
    Node* slot = m_SubLevelsImage[i].Get();
    // The fill is the slot's first child; an empty slot gives null, and colouring is skipped.
    if (!slot || slot->ChildCount() == 0) return nullptr;
    Node* fill = slot->Child(0);
    fill->SetActive(enable);
    return fill->GetComponent<Image>();
}

Image* ProgressBar::EnableItem(int i, bool enable, const Color& col) {
    Image* img = EnableItem(i, enable);
    if (img) img->color(col);
    return img;
}

void ProgressBar::ShowItem(int i, bool show) {
    if (Node* slot = m_SubLevelsImage[i].Get()) slot->SetActive(show);
}

void ProgressBar::RegisterType() {
    TypeRegistry::Instance()
        .Register<ProgressBar>("ProgressBar")
        .Field("m_SubLevelsImage", &ProgressBar::m_SubLevelsImage)
        .Field("m_colComplete", &ProgressBar::m_colComplete)
        .Field("m_colCurrent", &ProgressBar::m_colCurrent);
}
