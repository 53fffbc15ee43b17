/*
 * Passes the window's skip and speed clicks to the current RunWatch, which holds the speed, and
 * keeps the label in step; with no current watch, the clicks do nothing.
 */
#include "ui/WndWatch.h"

#include "game/RunWatch.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/TextLabel.h"

void WndWatch::onClickSkip() {
    if (RunWatch* watch = RunWatch::Current()) watch->Skip();
}

void WndWatch::onClickSpeed() {
    RunWatch* watch = RunWatch::Current();
    if (!watch) return;
    watch->SetFast(!watch->Fast());
    // Read back after the switch, so the label shows the new speed.
    if (TextLabel* t = m_speedText.Get()) t->text(watch->Fast() ? "2x" : "1x");
}

void WndWatch::onShowWnd() {
    if (TextLabel* t = m_speedText.Get()) t->text("1x");
}

bool WndWatch::onBack() {
    onClickSkip();
    return true;
}

void WndWatch::RegisterType() {
    TypeRegistry::Instance()
        .Register<WndWatch, Window>("WndWatch")
        .Field("m_speedText", &WndWatch::m_speedText)
        .Method("onClickSkip", &WndWatch::onClickSkip)
        .Method("onClickSpeed", &WndWatch::onClickSpeed);
}
