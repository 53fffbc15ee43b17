#pragma once
#include <functional>

#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "skins/SkinItem.h"
#include "ui/SkinOffer.h"
#include "ui/Window.h"

class CoinsUI;
class Image;
class Node;
class TextLabel;

// What the get button runs: GetSkin, or UnlockSkin when the skin is nearly paid.
using GetSkinDel = std::function<void()>;

// The win window's offer of the next locked skin: its picture fills up with
// the crystals paid into it while the price still to pay counts down.
// G, the level's reward, is Stats.gems x Game.m_gemMultiplyPrize, read when used.
//
//   state             shown                            entered by
//   offer             get                              SetSkinUi
//   doubling offered  x2; no-thanks after 2 s          get, when paid + 2G + 10 < price and crystals were won
//   unlock offered    unlock by video; no-thanks 2 s   get, when paid + 2G + 10 >= price
//   done              tap to continue                  get without crystals; the x2 reward; any unlock
//
// "Nearly paid" (more than 70% paid, or paid + G + 10 >= price) turns get into
// an unlock at once, showing the rest of the price as its amount. No-thanks and
// tap to continue leave the win flow (their buttons are bound in the scene).
class SkinUnlockPanel : public Window, public SkinOffer {
public:
    Ref<Image> m_skinUiClosed;   // the picture behind the fill; bumps as coins arrive
    Ref<Image> m_SkinUi;         // the picture, filled as far as it is paid
    Ref<TextLabel> m_Cost;       // the price still to pay; its parent is the price tag
    Ref<TextLabel> m_gemCount;   // what get pays
    Ref<TextLabel> m_gemCountX2; // what x2 pays
    Ref<CoinsUI> m_coinsUI;
    Ref<Node> m_btnGetSkin;
    Ref<Node> m_btnGetSkinX2;
    Ref<Node> m_btnNoThanks;
    Ref<Node> m_btnUnlockSkin;   // kept hidden by every step
    Ref<Node> m_btnUnlockSkinX2;
    Ref<Node> m_UnlockText;
    Ref<Node> m_btnTapToNext;
    Ref<Node> m_Confetti;
    float m_curPrice = 0.0f;
    float m_spended = 0.0f;
    float m_FullPrice = 0.0f;
    GetSkinDel OnGetSkinDel;

    void SetSkinUi(const SkinItem& skinItem);
    void onGetSkin();
    void GetSkin();
    void onGetSkinX2();
    void onSkinUnlockRewarded();
    void UnlockSkin();
    void CoinFlyCompl(int coins);
    void CostTextAction(int cur, int moveto);
    void BtnTapToNext(bool show);
    void BtnGetSkin(bool show);
    void BtnGetSkinX2(bool show);
    void BtnNoThanks();
    Routine SkinFillAmount(float spended, float delay);

    // SkinOffer.
    bool HasLockedSkin() const override;
    void ShowOffer(bool show) override;

    // Back and Enter: no thanks or tap to continue once shown; Enter also gets.
    bool onBack() override;
    void onConfirm() override;
    void OnDisable() override;
    static void RegisterType();

private:
    int Reward() const;
    void DisableHudIcons();
    void PaidInto(int coins, float delay);
    void SpawnCoins();
    void ClearCostEffects();
    void RewardedVideo(std::function<void(SkinUnlockPanel&)> reward);
    bool Leave();
};
