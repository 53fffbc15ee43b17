/*
 * Checks how the skin catalogue keeps its progress in the Stats store: which skin a payment
 * unlocks, what is left to pay and which model shows. SetUp builds three skin nodes and hands them
 * to a SkinBase; each table row then writes its stored values, pays if it has a payment, and
 * compares the catalogue's answers with the two stored keys. The engine is restarted at the end of
 * a row to read the keys again. A separate test covers a catalogue with no skins.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Stats.h"
#include "skins/Skin.h"
#include "skins/SkinBase.h"
#include "support/TestEngine.h"

namespace {

// A catalogue of three skins priced 0, 100 and 200, starting from what is stored.
struct CatalogueCase {
    const char* name;
    std::optional<int> storedUnlocked;  // none: the key is missing (a fresh install)
    std::optional<int> storedCoins;
    std::optional<int> pay;  // none: no payment, only the reading
    bool unlocks;
    int lastOpened;      // after the payment
    // An unlock puts this back to 0 and carries nothing over: 40 stored plus 95 makes 135 against
    // a price of 100, and the 35 is lost.
    int paid;            // "skin_item_coins" after it
    // Can differ from lastOpened: a stored 7 is read as 2, the last of three skins, yet stays 7 in
    // the store.
    int storedUnlockedAfter;
    bool hasClosed;
    int priceLeft;       // GetItemPriceCurr of the next skin, when one is locked
};

void PrintTo(const CatalogueCase& c, std::ostream* os) { *os << c.name; }

class CatalogueTest : public ::testing::TestWithParam<CatalogueCase> {
protected:
    TestEngine t;
    SkinBase* base = nullptr;
    std::vector<Skin*> skins;

    void SetUp() override {
        base = t.scene().CreateNode("Skins")->AddComponent<SkinBase>();
        for (int i = 0; i < 3; ++i) {
            Node* model = t.scene().CreateNode("Skin" + std::to_string(i));
            Skin* s = model->AddComponent<Skin>();
            s->m_mesh = model;
            skins.push_back(s);
            base->m_skinItems.push_back({Ref<Node>(model), i * 100});
        }
    }

    // Index of the active skin node, or -1 when none is active. A second active one fails the test
    // here, where the result alone would hide it.
    int Worn() const {
        int worn = -1;
        for (size_t i = 0; i < skins.size(); ++i)
            if (skins[i]->GetNode()->ActiveSelf()) {
                EXPECT_EQ(worn, -1) << "more than one skin shows";
                worn = static_cast<int>(i);
            }
        return worn;
    }
};

TEST_P(CatalogueTest, PaymentsUnlockInOrderAndTheLastUnlockedSkinIsWorn) {
    const CatalogueCase& c = GetParam();
    Stats& stats = Stats::Instance();
    // A value of none is not written, so the row runs with the key missing and not with a stored
    // 0.
    if (c.storedUnlocked) stats.SetParam(SkinBase::kUnlockedKey, *c.storedUnlocked);
    if (c.storedCoins) stats.SetParam(SkinBase::kCoinsKey, *c.storedCoins);

    if (c.pay) {
        EXPECT_EQ(base->SpendItem(*c.pay), c.unlocks);
    }
    EXPECT_EQ(base->GetLastOpened(), c.lastOpened);
    // Still one past the last opened when all are unlocked, here 3, which is no valid index;
    // HasClosedSkin tells the two cases apart.
    EXPECT_EQ(base->GetLastClosed(), c.lastOpened + 1);
    EXPECT_EQ(stats.GetParamInt(SkinBase::kCoinsKey, 0), c.paid);
    EXPECT_EQ(stats.GetParamInt(SkinBase::kUnlockedKey, 0), c.storedUnlockedAfter);
    EXPECT_EQ(base->HasClosedSkin(), c.hasClosed);
    if (c.hasClosed) {
        EXPECT_EQ(base->GetItemPriceCurr(base->GetLastClosed()), c.priceLeft);
        EXPECT_EQ(base->GetCloseSkinItem()._model.Get(), skins[static_cast<size_t>(c.lastOpened + 1)]->GetNode());
    } else {
        EXPECT_FALSE(base->GetCloseSkinItem()._model);
    }

    base->EnableSkin();
    EXPECT_EQ(Worn(), c.lastOpened);

    // Every write went to the store: a new launch reads the same progress.
    t.Restart();
    EXPECT_EQ(Stats::Instance().GetParamInt(SkinBase::kCoinsKey, 0), c.paid);
    EXPECT_EQ(Stats::Instance().GetParamInt(SkinBase::kUnlockedKey, 0), c.storedUnlockedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CatalogueTest,
    ::testing::Values(
        // name, stored unlocked, stored coins, pay -> unlocks, last opened, paid, stored unlocked, has closed, left
        CatalogueCase{"FreshInstallWearsTheFirstAndTargetsTheSecondAtFullPrice", {}, {}, {}, false, 0, 0, 0, true, 100},
        CatalogueCase{"APartPaymentIsKept", {}, {}, 40, false, 0, 40, 0, true, 60},
        CatalogueCase{"TheExactRestUnlocksAndTheNextBecomesTheTarget", 0, 40, 60, true, 1, 0, 1, true, 200},
        CatalogueCase{"MoreThanTheRestUnlocksAndDropsTheSurplus", 0, 40, 95, true, 1, 0, 1, true, 200},
        CatalogueCase{"ZeroChangesNothing", 0, 40, 0, false, 0, 40, 0, true, 60},
        CatalogueCase{"ZeroUnlocksWhenThePriceIsAlreadyCovered", 0, 100, 0, true, 1, 0, 1, true, 200},
        CatalogueCase{"TheLastSkinUnlocksAndNoneIsLeft", 1, 150, 50, true, 2, 0, 2, false, 0},
        CatalogueCase{"WithAllUnlockedAPaymentChangesNothing", 2, {}, 50, false, 2, 0, 2, false, 0},
        CatalogueCase{"AStoredIndexPastTheEndWearsTheLastAndIsKept", 7, {}, 30, false, 2, 0, 7, false, 0},
        CatalogueCase{"ANegativeStoredIndexWearsTheFirst", -3, {}, 100, true, 1, 0, 1, true, 200}),
    [](const ::testing::TestParamInfo<CatalogueCase>& param) { return std::string(param.param.name); });

TEST(EmptyCatalogue, HasNothingToUnlockOrWear) {
    TestEngine t;
    // No SkinBase is in the scene, so Instance makes one on a node of its own, which the name
    // shows.
    SkinBase& base = SkinBase::Instance();
    EXPECT_EQ(base.GetNode()->Name(), "[Singleton]SkinBase");
    EXPECT_EQ(base.GetNumItems(), 0);
    EXPECT_FALSE(base.HasClosedSkin());
    EXPECT_FALSE(base.SpendItem(10));
    base.EnableSkin();
    EXPECT_EQ(Stats::Instance().GetParamInt(SkinBase::kCoinsKey, 0), 0);
}

}  // namespace
