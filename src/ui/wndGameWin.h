#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "ui/Window.h"

class Node;
class SkinOffer;
class TextLabel;

// The window after the level's last stage has landed: the completed level,
// and its crystals offered — through the skin unlock panel while a locked
// skin remains, else through its own multiply panel (x2 by rewarded video, or
// no thanks for the plain amount). From level 5 on it offers, once, the
// maker's page on a social network.
class wndGameWin : public Window {
public:
    Ref<Node> m_MultiplyPanel;
    Ref<Node> m_NextLevelPanel;  // when the finish was not the level's last stage
    Ref<Node> m_btnX2;
    Ref<Node> m_btnNoThanks;
    Ref<TextLabel> m_txtComplete;
    Ref<TextLabel> m_gemsSroce;
    Ref<TextLabel> m_gemsSrocex2;
    Ref<Node> m_instagram;
    Ref<SkinOffer> m_skinUnlockPanel;
    std::string m_instagramPage;  // the page's address until the remote setting "url_instargam" says otherwise

    void Show(int level);
    void ShowSkinPanel();
    void onClickInstagram();

    bool onBack() override;
    void onConfirm() override;
    static void RegisterType();

private:
    bool HasLockedSkin() const;
};
