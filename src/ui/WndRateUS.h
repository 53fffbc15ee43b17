#pragma once
#include "platform/core/Ref.h"
#include "ui/Window.h"

class Button;
class Node;

// The five-star rating prompt. A top rating sends the player to the store
// page; the stored day "rateus_next" limits how often it may show: after a
// close on day 0, 1 or 2 it may show again the next day, after a later close
// or any rating never again.
class WndRateUS : public Window {
public:
    Ref<Node> m_stars;  // one child per star, first star first, each with an image
    Ref<Button> m_btnRateUs;  // interactable once a star is chosen
    int m_starsRate = 0;
    int m_startLevel = 0;
    int m_rateLevel = 99;  // levels before an unforced prompt, until the remote setting "inapp_rate_level_android" says otherwise

    static constexpr int Never = 999999999;

    void Init();
    bool CanShow(bool force) const;
    void EnableStars(int num);
    void onClickRate(int num);
    void onClickRateUS();
    void onClickClose();
    void CloseMe() { Hide(); }

    bool onBack() override {
        onClickClose();
        return true;
    }
    void onConfirm() override;
    void OnStart() override;
    void OnUpdate() override;
    static void RegisterType();
};
