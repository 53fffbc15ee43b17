/*
 * Gathers the RegisterType calls of the UI components in one function, so that the type registry
 * learns their names, fields and methods from a single call.
 */
#include "ui/UiTypes.h"

#include "ui/ContinueWindow.h"
#include "ui/CrystalWallet.h"
#include "ui/CountdownTick.h"
#include "ui/DevMenu.h"
#include "ui/FitToScreen.h"
#include "ui/FlightPrompts.h"
#include "ui/GameUI.h"
#include "ui/HowToPlay.h"
#include "ui/PopIn.h"
#include "ui/ProgressBar.h"
#include "ui/RowLayout.h"
#include "ui/SaveNotice.h"
#include "ui/InSafeArea.h"
#include "ui/Spin.h"
#include "ui/UIProc.h"
#include "ui/WideLayout.h"
#include "ui/Window.h"
#include "ui/WndGameOver.h"
#include "ui/WndMainMenu.h"
#include "ui/WndPause.h"
#include "ui/WndRateUS.h"
#include "ui/wndGameWin.h"
#include "ui/wndMessage.h"
#include "ui/WndWatch.h"
#include "ui/wndRingCounter.h"

void RegisterUiTypes() {
    // Base types stand ahead of the types built on them: Window, then ContinueWindow, and later
    // WndGameOver, whose registration names ContinueWindow as its base. A new component needs its
    // own line here, since a static RegisterType does not run by itself, and a new window belongs
    // below its base.
    Window::RegisterType();
    ContinueWindow::RegisterType();
    wndMessage::RegisterType();
    WndWatch::RegisterType();
    UIProc::RegisterType();
    GameUI::RegisterType();
    ProgressBar::RegisterType();
    WndGameOver::RegisterType();
    wndRingCounter::RegisterType();
    wndGameWin::RegisterType();
    WndMainMenu::RegisterType();
    WndRateUS::RegisterType();
    WndPause::RegisterType();
    DevMenu::RegisterType();
    FitToScreen::RegisterType();
    PopIn::RegisterType();
    Spin::RegisterType();
    HowToPlay::RegisterType();
    FlightPrompts::RegisterType();
    CrystalWallet::RegisterType();
    RowLayout::RegisterType();
    WideLayout::RegisterType();
    CountdownTick::RegisterType();
    InSafeArea::RegisterType();
    SaveNotice::RegisterType();
}
