/*
 * Writes the total gem count to the label on enable only, so a change while it stays in view is
 * not shown.
 */
#include "ui/CrystalWallet.h"

#include <string>

#include "data/Stats.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/TextLabel.h"

void CrystalWallet::OnEnable() {
    if (TextLabel* label = m_count.Get()) label->text(std::to_string(Stats::Instance().allGems()));
}

void CrystalWallet::RegisterType() {
    TypeRegistry::Instance().Register<CrystalWallet>("CrystalWallet").Field("m_count", &CrystalWallet::m_count);
}
