#pragma once
#include "platform/core/Ref.h"
#include "ui/Window.h"

class TextLabel;

// Over a run watched again (RunWatch): a tap anywhere, Back or Enter skips
// to the window it was watched from; its button plays it at 1x or 2x.
class WndWatch : public Window {
public:
    Ref<TextLabel> m_speedText;

    void onClickSkip();
    void onClickSpeed();
    void onShowWnd() override;
    bool onBack() override;
    void onConfirm() override { onClickSkip(); }

    static void RegisterType();
};
