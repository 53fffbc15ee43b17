#pragma once
#include <vector>

#include "data/Singleton.h"
#include "game/SkinWearer.h"
#include "skins/SkinItem.h"

// The skin catalogue and the owner of unlock progress. Skins unlock strictly
// in catalogue order: crystals are paid into the next locked skin until its
// price is reached, then it opens and the one after it becomes the target.
// The hero wears the last unlocked skin. Progress lives in two stored keys:
//   "skin_item_unlocked"  index of the last unlocked skin (0: the first is owned)
//   "skin_item_coins"     crystals paid into the next locked skin, always below
//                         its price after a payment; a surplus at an unlock is dropped
// A stored index at or past the catalogue's end reads as "all unlocked" and
// wears the last skin; it is kept as stored, so a longer catalogue in a later
// version finds the player's progress where it was.
class SkinBase : public Singleton<SkinBase>, public SkinWearer {
public:
    static constexpr const char* kUnlockedKey = "skin_item_unlocked";
    static constexpr const char* kCoinsKey = "skin_item_coins";

    std::vector<SkinItem> m_skinItems;

    int GetNumItems() const { return static_cast<int>(m_skinItems.size()); }
    int GetLastOpened() const;
    int GetLastClosed() const { return GetLastOpened() + 1; }
    bool HasClosedSkin() const { return GetNumItems() > GetLastOpened() + 1; }
    // Null and 0 for an index outside the catalogue.
    Node* GetItemPref(int i) const;
    int GetItemPriceFull(int i) const;
    int GetItemPriceCurr(int i) const;
    // The next locked skin's record; an empty one when every skin is unlocked.
    SkinItem GetCloseSkinItem() const;
    // Pays into the next locked skin; true when that unlocked it. With every
    // skin unlocked it changes nothing and returns false.
    bool SpendItem(int coins);
    // Puts on the last unlocked skin.
    void EnableSkin() override;

    // Crystals paid into the next locked skin.
    int GetPaid() const;

    static void RegisterType();
};
