/*
 * Carries the game's requests to the windows and the button clicks back into RunFlow, testing the
 * window and game references before use so that an unset one makes the call do nothing.
 * Window::Show reports to WindowShown, which keeps m_openOrder; VisibleWindows sorts by that list,
 * and TopWindow takes its last entry as the target of Back and Confirm. Delayed work goes through
 * Invoke with method names that RegisterType also lists, so a rename has to touch both places.
 */
#include "ui/UIProc.h"

#include <algorithm>

#include "data/Stats.h"
#include "data/TimeAntiCheat.h"
#include "game/Game.h"
#include "game/RunFlow.h"
#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "services/SocialSdkMan.h"
#include "ui/ContinueWindow.h"
#include "ui/DevMenu.h"
#include "ui/GameUI.h"
#include "ui/WndGameOver.h"
#include "ui/WndMainMenu.h"
#include "ui/WndRateUS.h"
#include "ui/wndGameWin.h"
#include "ui/wndMessage.h"
#include "ui/wndRingCounter.h"

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

// The newest controller takes over as the instance, even while an older one still exists.
UIProc::UIProc() { _instance = this; }

UIProc::~UIProc() {
    // An older controller that dies after a newer one was made must not clear the newer one's
    // registration.
    if (_instance == this) _instance = nullptr;
}

void UIProc::OnEnable() {
    // The engine's debug log feeds the label; the back key comes here first.
    m_logListener = DebugLog::AddListener([this](const std::string& line) { AppendDebugLine(line); });
    Engine::Get().GetInput().SetBackHandler([this] { return Back(); });
}

void UIProc::OnDisable() {
    // The listener and the back handler both capture this, so they are taken down here before the
    // controller can go away; OnEnable sets them again.
    DebugLog::RemoveListener(m_logListener);
    m_logListener = 0;
    Engine::Get().GetInput().SetBackHandler(nullptr);
}

void UIProc::OnStart() {
    if (Canvas* canvas = GetNode()->GetComponent<Canvas>()) canvas->renderMode(Canvas::RenderMode::ScreenSpaceCamera);
    const bool dev = Engine::Get().GetClock().IsDevelopmentBuild();
    if (Node* toggle = m_devMenuToggle.Get()) toggle->SetActive(dev);
    // The label has to be active before the first DebugOut below, because AppendDebugLine drops
    // lines while it is inactive.
    if (dev)
        if (TextLabel* label = m_txtDebug.Get()) label->GetNode()->SetActive(true);

    Stats& stats = Stats::Instance();
    // Whether the parameter exists is what marks a first launch, so this is read before SetParam
    // below creates it.
    const bool firstLaunch = !stats.HasParam("init_ads_delay");
    DebugOut(std::string("FIRST launch: ") + TrueFalse(firstLaunch));
    DebugOut("DAY: " + std::to_string(stats.DaysFromStart()));
    DebugOut("Anti CHEAT: " + TimeAntiCheat::Instance().GetDebugStr());
    Analytics::Initialize();
    SocialSdkMan::Instance().InitSocialSdk();
    Invoke("InitADS", stats.GetParamFloat("init_ads_delay", 1.0f));
    // Stored only after the delay above was read: the first launch uses the default of 1 s, later
    // ones find 0.1 s.
    stats.SetParam("init_ads_delay", 0.1f);
    ShowMainMenu(true);
}

void UIProc::OnUpdate() {
    const Input& input = Engine::Get().GetInput();
    if (input.GetKeyDown("Return") || input.GetKeyDown("Keypad Enter")) Confirm();
}

void UIProc::OnAppPause() {
    for (const Ref<Window>& w : m_windows)
        if (Window* window = w.Get()) window->onAppPause();
}

void UIProc::OnAppResume() {
    for (const Ref<Window>& w : m_windows)
        if (Window* window = w.Get()) window->onAppResume();
}

void UIProc::InitADS() { ADs::Init(ADType::Rewarded, false); }

// Windows.

void UIProc::ShowMainMenu(bool show) {
    WndMainMenu* menu = m_mainMenu.Get();
    if (!menu) return;
    if (show) menu->Show(true);
    else if (menu->IsVisible()) menu->Hide();
}

void UIProc::ShowGameOver(bool canContinue, int scores) {
    if (WndGameOver* w = m_wndGameOver.Get()) w->Show(canContinue, scores);
}

void UIProc::ShowRingCounter(int ringScore, int ringAmount, float duration) {
    if (wndRingCounter* w = m_wndRingCounter.Get()) w->Show(ringScore, ringAmount, duration);
}

void UIProc::ShowWin(int level, float delay) {
    if (delay != 0.0f) {
        // The level is not carried through the delay; ShowWinWithDelay reads it from Stats when it
        // fires.
        Invoke("ShowWinWithDelay", delay);
        return;
    }
    if (wndGameWin* w = m_wndGameWin.Get()) w->Show(level);
}

void UIProc::ShowWinWithDelay() {
    if (wndGameWin* w = m_wndGameWin.Get()) w->Show(Stats::Instance().level());
}

void UIProc::ShowMessage(const std::string& text) {
    if (wndMessage* m = m_msg.Get()) m->Show(text);
}

bool UIProc::ShowRateUS(bool force) {
    WndRateUS* rate = m_wndRateUS.Get();
    // False tells the caller that nothing opened, so it can do something else: the main menu's
    // rate button then opens a page instead.
    if (!rate || !rate->CanShow(force)) return false;
    rate->Show(true);
    return true;
}

RunHud* UIProc::GameHud() { return m_gameUI.Get(); }

// Gives null both for an unset reference and for a value outside the switch, so callers test the
// result once.
Window* UIProc::WindowOf(RunWindow window) const {
    switch (window) {
        case RunWindow::GameOver: return m_wndGameOver.Get();
        case RunWindow::RingCounter: return m_wndRingCounter.Get();
        case RunWindow::Win: return m_wndGameWin.Get();
    }
    return nullptr;
}

void UIProc::HideWindow(RunWindow window) {
    if (Window* w = WindowOf(window)) w->Hide();
}

void UIProc::EndContinueOffer(RunWindow window) {
    // Only a window derived from ContinueWindow has an offer to end; for another kind, or for
    // null, the cast gives null and nothing happens.
    if (auto* w = dynamic_cast<ContinueWindow*>(WindowOf(window))) w->DisableContinue();
}

bool UIProc::IsOpen(RunWindow window) const {
    const Window* w = WindowOf(window);
    return w && w->IsVisible();
}

void UIProc::EndRun() {
    // A delayed win still pending from this run would otherwise open over whatever comes next.
    CancelInvoke("ShowWinWithDelay");
    if (GameUI* hud = m_gameUI.Get()) hud->StopCount();
}

void UIProc::NoVideo() {
    if (!m_noVideoText.empty()) ShowMessage(m_noVideoText);
}

// Buttons: what they do to the game is the run's flow.

void UIProc::onClickContinue() {
    if (Game* g = m_game.Get()) RunFlow::ContinueAfterCrash(*g);
}

void UIProc::onClickCountieSubLevel() {
    if (Game* g = m_game.Get()) RunFlow::ContinueToNextStage(*g);
}

void UIProc::onClickResetSubLevel() {
    if (Game* g = m_game.Get()) RunFlow::RetryStage(*g);
}

void UIProc::onClickNextSubLevel() {
    if (Game* g = m_game.Get()) RunFlow::NextStage(*g);
}

void UIProc::onClickNext(int multiple) {
    if (Game* g = m_game.Get()) RunFlow::TakeCrystals(*g, multiple);
}

void UIProc::onClickRestart() {
    if (Game* g = m_game.Get()) RunFlow::RestartAfterCrash(*g);
}

void UIProc::SetGemsCount(int gemScore) {
    if (Game* g = m_game.Get()) RunFlow::SetGemsCount(*g, gemScore);
}

// The debug log.

void UIProc::DebugOut(const std::string& str) { DebugLog::Write(str); }

void UIProc::AppendDebugLine(const std::string& str) {
    TextLabel* label = m_txtDebug.Get();
    // Lines that arrive while the label is off are not kept for later; switching it on shows only
    // what is written from then on.
    if (!label || !label->GetNode()->ActiveSelf()) return;
    // The count is tested before the new line is added: with 35 lines shown, the 36th clears the
    // label and becomes its first line.
    if (m_txtDebugLines > 34) {
        label->text(std::string());
        m_txtDebugLines = 0;
    }
    label->text(label->text() + str + "\n");
    ++m_txtDebugLines;
}

// Window order and keys.

void UIProc::WindowShown(Window& window, bool visible) {
    // The window is taken out before it is added again, so it appears at most once and reopening
    // moves it to the top. Dead references are dropped in the same pass.
    std::erase_if(m_openOrder, [&](const Ref<Window>& w) { return !w || w.Get() == &window; });
    if (visible) m_openOrder.emplace_back(&window);
}

std::vector<Window*> UIProc::VisibleWindows() const {
    std::vector<Window*> all;
    GetNode()->GetScene()->FindComponents<Window>(all);
    // Those opened through Show in their order; any other visible one first.
    auto rank = [&](const Window* w) {
        for (size_t i = 0; i < m_openOrder.size(); ++i)
            if (m_openOrder[i].Get() == w) return static_cast<long>(i);
        return -1L;
    };
    // With A then B opened and the search finding B, C, A, the ranks are 1, -1, 0 and the result
    // is C, A, B, so B is on top. The stable sort keeps windows of rank -1 in the order they were
    // found.
    std::stable_sort(all.begin(), all.end(), [&](const Window* a, const Window* b) { return rank(a) < rank(b); });
    return all;
}

Window* UIProc::TopWindow() const {
    const std::vector<Window*> open = VisibleWindows();
    return open.empty() ? nullptr : open.back();
}

bool UIProc::Back() {
    // The developer menu lies over everything.
    if (DevMenu* dev = m_devMenu.Get(); dev && dev->m_isOpened) {
        // The open developer menu uses up the key, so the window beneath it does not react to the
        // same press.
        dev->OnClickDevMenu();
        return true;
    }
    // The window's own answer is passed on: most simply hide and return true, while the main menu
    // returns false when its settings are closed.
    if (Window* top = TopWindow()) return top->onBack();
    // In play: the run is left for the main menu over a fresh one.
    if (Game* g = m_game.Get()) g->Restart();
    // The menu fills its level or stage text from LevelManager as it opens, so the restart comes
    // first.
    ShowMainMenu(true);
    return true;
}

void UIProc::Confirm() {
    if (Window* top = TopWindow()) top->onConfirm();
}

void UIProc::RegisterType() {
    TypeRegistry::Instance()
        .Register<UIProc>("UIProc")
        .Field("m_txtDebug", &UIProc::m_txtDebug)
        .Field("m_gameUI", &UIProc::m_gameUI)
        .Field("m_game", &UIProc::m_game)
        .Field("m_mainMenu", &UIProc::m_mainMenu)
        .Field("m_wndGameOver", &UIProc::m_wndGameOver)
        .Field("m_wndGameWin", &UIProc::m_wndGameWin)
        .Field("m_wndRingCounter", &UIProc::m_wndRingCounter)
        .Field("m_wndRateUS", &UIProc::m_wndRateUS)
        .Field("m_msg", &UIProc::m_msg)
        .Field("m_devMenu", &UIProc::m_devMenu)
        .Field("m_devMenuToggle", &UIProc::m_devMenuToggle)
        .Field("m_windows", &UIProc::m_windows)
        .Field("m_noVideoText", &UIProc::m_noVideoText)
        .Method("ShowMainMenu", &UIProc::ShowMainMenu)
        .Method("ShowWinWithDelay", &UIProc::ShowWinWithDelay)
        .Method("InitADS", &UIProc::InitADS)
        .Method("onClickContinue", &UIProc::onClickContinue)
        .Method("onClickCountieSubLevel", &UIProc::onClickCountieSubLevel)
        .Method("onClickResetSubLevel", &UIProc::onClickResetSubLevel)
        .Method("onClickNextSubLevel", &UIProc::onClickNextSubLevel)
        .Method("onClickNext", &UIProc::onClickNext)
        .Method("onClickRestart", &UIProc::onClickRestart)
        .Method("onClickPlayMain", &UIProc::onClickPlayMain);
}
