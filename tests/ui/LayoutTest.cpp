#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Stats.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "game/RingCounter.h"
#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiRect.h"
#include "platform/window/SafeArea.h"
#include "skins/SkinBase.h"
#include "support/FlightBot.h"
#include "support/TestEngine.h"
#include "ui/UIProc.h"
#include "ui/Window.h"

namespace {

// A screen the game is played on: its pixels, the edges its notch and bars
// cover, and how many of its pixels make one CSS pixel (a finger's 48 of them).
struct Phone {
    const char* name;
    int width, height;
    SafeInsets safe;
    float pixelsPerCss;
};
const Phone kPhones[] = {
    {"tablet 768x1024", 768, 1024, {0, 20, 0, 0}, 1.0f},
    {"phone 720x1280", 720, 1280, {0, 48, 0, 0}, 2.0f},
    {"notched phone 390x844", 390, 844, {0, 47, 0, 34}, 1.0f},
    {"tall phone 1080x2400", 1080, 2400, {0, 118, 0, 64}, 2.625f},
    {"notched phone sideways 844x390", 844, 390, {47, 0, 47, 21}, 1.0f},
    {"tall phone sideways 2400x1080", 2400, 1080, {118, 0, 118, 64}, 2.625f},
};
constexpr float FingerCss = 48.0f;

// What a widget's layout gets wrong on one screen.
struct Fault {
    std::string what;
};

bool Overlap(const UiRect::Box& a, const UiRect::Box& b) {
    const float slack = 1.0f;  // a pixel's touch is no overlap
    return a.min.x + slack < b.max.x && b.min.x + slack < a.max.x && a.min.y + slack < b.max.y && b.min.y + slack < a.max.y;
}

bool Inside(const UiRect::Box& inner, const UiRect::Box& outer) {
    const float slack = 1.0f;
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack && inner.max.x <= outer.max.x + slack &&
           inner.max.y <= outer.max.y + slack;
}

// The widgets a player reads or presses (controls, and labels that say
// something), and, in drawing order, the pictures that could cover them (not
// the confetti and coins that fly over everything for a moment).
void Gather(Node& n, std::vector<Node*>& out, std::vector<Node*>& pictures) {
    if (!n.ActiveInHierarchy() || n.Name() == "Confetti" || n.Name() == "Coins") return;
    const TextLabel* label = n.GetComponent<TextLabel>();
    if (n.GetComponent<UiControl>() || (label && !label->text().empty() && label->color().w > 0.05f)) out.push_back(&n);
    if (const Image* img = n.GetComponent<Image>(); img && img->color().w > 0.3f) pictures.push_back(&n);
    for (size_t i = 0; i < n.ChildCount(); ++i) Gather(*n.Child(i), out, pictures);
}

// Later in the tree is drawn later, over what came before.
bool DrawnAfter(const Node* a, const Node* b) {
    std::vector<int> pa, pb;
    for (const Node* n = a; n && n->Parent(); n = n->Parent()) pa.insert(pa.begin(), n->SiblingIndex());
    for (const Node* n = b; n && n->Parent(); n = n->Parent()) pb.insert(pb.begin(), n->SiblingIndex());
    return pa > pb;
}

std::vector<std::string> Check(const std::vector<Node*>& shown, const Phone& phone) {
    std::vector<std::string> faults;
    const glm::vec2 screen = Screen::Size();
    const SafeInsets& s = SafeArea::Insets();
    const UiRect::Box safe{{s.left, s.top}, {screen.x - s.right, screen.y - s.bottom}};
    std::vector<Node*> widgets, pictures;
    for (Node* n : shown) Gather(*n, widgets, pictures);
    // A control over the whole screen (a video's backdrop, tapped anywhere) is the screen itself.
    std::erase_if(widgets, [&](Node* w) {
        UiRect* r = w->GetComponent<UiRect>();
        return r && w->GetComponent<UiControl>() && Inside(UiRect::Box{{0.0f, 0.0f}, screen}, r->ScreenBox(screen));
    });
    const std::shared_ptr<Font> font = Font::Default();
    for (size_t i = 0; i < widgets.size(); ++i) {
        Node* w = widgets[i];
        UiRect* rect = w->GetComponent<UiRect>();
        if (!rect) continue;
        const UiRect::Box box = rect->ScreenBox(screen);
        const std::string name = w->Path();
        if (!Inside(box, safe)) faults.push_back(name + " leaves the safe area");
        if (const UiControl* c = w->GetComponent<UiControl>()) {
            const float least = std::min(box.Size().x, box.Size().y) / phone.pixelsPerCss;
            if (least < FingerCss - 0.5f)
                faults.push_back(name + " is " + std::to_string(static_cast<int>(least)) + " CSS px, under a finger's 48");
            (void)c;
        }
        if (const TextLabel* label = w->GetComponent<TextLabel>(); label && font) {
            const UiRect::Box local = rect->LocalRect(screen);
            float widest = 0.0f;
            int lines = 0;
            std::string text = label->text();
            for (size_t start = 0; start <= text.size(); ++lines) {
                size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                widest = std::max(widest, font->LineWidth(text.substr(start, end - start), label->m_fontSize));
                start = end + 1;
            }
            const float high = font->LineHeight(label->m_fontSize) * static_cast<float>(lines);
            if (widest > local.Size().x + 0.5f || high > local.Size().y * 1.08f)
                faults.push_back(name + " (\"" + text + "\") does not fit its box");
            // The text as drawn: an icon beside it (in any drawing order) may
            // not reach into it; a picture behind all of it is its background,
            // and what was drawn before that background is hidden under it.
            const glm::vec2 scale = box.Size() / glm::max(local.Size(), glm::vec2(1e-3f));
            const float inkW = std::min(widest, local.Size().x) * scale.x, inkH = std::min(high, local.Size().y) * scale.y;
            const float left = label->m_align == TextLabel::Align::Left    ? box.min.x
                               : label->m_align == TextLabel::Align::Right ? box.max.x - inkW
                                                                           : (box.min.x + box.max.x - inkW) * 0.5f;
            const float top = (box.min.y + box.max.y - inkH) * 0.5f;
            const UiRect::Box ink{{left, top}, {left + inkW, top + inkH}};
            size_t from = 0;
            for (size_t k = 0; k < pictures.size(); ++k)
                if (!pictures[k]->IsChildOf(w) && Inside(ink, pictures[k]->GetComponent<UiRect>()->ScreenBox(screen))) from = k;
            for (size_t k = from; k < pictures.size(); ++k) {
                Node* p = pictures[k];
                if (p->IsChildOf(w) || w->IsChildOf(p)) continue;
                const UiRect::Box pic = p->GetComponent<UiRect>()->ScreenBox(screen);
                if (Overlap(ink, pic) && !Inside(ink, pic)) faults.push_back(name + " (\"" + text + "\") runs into " + p->Path());
            }
        }
        if (w->GetComponent<TextLabel>())
            for (Node* p : pictures)
                if (!p->IsChildOf(w) && !w->IsChildOf(p) && DrawnAfter(p, w) && Overlap(box, p->GetComponent<UiRect>()->ScreenBox(screen)))
                    faults.push_back(name + " is covered by " + p->Path());
        for (size_t j = i + 1; j < widgets.size(); ++j) {
            Node* o = widgets[j];
            if (o->IsChildOf(w) || w->IsChildOf(o)) continue;
            UiRect* orect = o->GetComponent<UiRect>();
            if (orect && Overlap(box, orect->ScreenBox(screen))) faults.push_back(name + " overlaps " + o->Path());
        }
    }
    return faults;
}

// One thing the player sees, reached through the game's own operations.
struct View {
    const char* name;
    std::vector<const char*> roots;  // the nodes whose widgets are checked together
    int stage;                       // of level 1, from 0
    std::function<void(TestEngine&, FlightBot&)> reach;
    bool dev = false;                // a development build (its DEV button)
};
void PrintTo(const View& v, std::ostream* os) { *os << v.name; }

void Settle(TestEngine& t, double seconds = 2.5) { t.RunUntil(t.engine().GetClock().TimePrecise() + seconds); }

// A won level: the win window, with the skin offer while a skin is locked.
void Land(TestEngine& t, FlightBot& bot) {
    UIProc::Instance()->ShowMainMenu(false);
    bot.FlyStage(90);
    bot.Wait(6.5);  // the shower, then the window and its buttons' entrance
    ASSERT_TRUE(t.scene().FindByPath("UI/GameWin")->ActiveInHierarchy());
}

const View kViews[] = {
    {"HUD in flight", {"UI/HUD"}, 0, [](TestEngine& t, FlightBot&) {
         UIProc::Instance()->ShowMainMenu(false);
         Settle(t, 0.5);
     }},
    {"HUD on a last stage", {"UI/HUD"}, 2, [](TestEngine& t, FlightBot&) {
         UIProc::Instance()->ShowMainMenu(false);
         Settle(t, 0.5);
     }},
    {"HUD and the developer's button", {"UI/HUD", "UI/Dev"}, 0, [](TestEngine& t, FlightBot&) {
         UIProc::Instance()->ShowMainMenu(false);
         Settle(t, 0.5);
     }, true},
    {"title", {"UI/MainMenu", "UI/HUD"}, 0, [](TestEngine& t, FlightBot&) { Settle(t); }},
    {"title, settings open", {"UI/MainMenu", "UI/HUD"}, 0, [](TestEngine& t, FlightBot&) {
         t.scene().FindByPath("UI/MainMenu/Settings/Settings")->GetComponent<UiControl>()->Click();
         Settle(t, 1.0);
     }},
    {"menu over stage 2", {"UI/MainMenu", "UI/HUD"}, 1, [](TestEngine& t, FlightBot&) { Settle(t); }},
    {"game over on stage 1", {"UI/GameOver"}, 0, [](TestEngine& t, FlightBot&) {
         UIProc::Instance()->ShowMainMenu(false);
         UIProc::Instance()->ShowGameOver(false, 0);
         Settle(t);
     }},
    {"game over on stage 2", {"UI/GameOver"}, 1, [](TestEngine& t, FlightBot&) {
         UIProc::Instance()->ShowMainMenu(false);
         UIProc::Instance()->ShowGameOver(false, 0);
         Settle(t);
     }},
    {"game over with the continue offer", {"UI/GameOver"}, 1, [](TestEngine& t, FlightBot&) {
         t.engine().GetClock().SetDevelopmentBuild(true);
         UIProc::Instance()->ShowMainMenu(false);
         UIProc::Instance()->ShowGameOver(true, 0);
         Settle(t, 2.0);
     }},
    {"ring counter, enough rings", {"UI/RingCounter"}, 0, [](TestEngine& t, FlightBot&) {
         UIProc::Instance()->ShowMainMenu(false);
         Stats::Instance().rings(RingCounter::GetRingsCount());
         UIProc::Instance()->ShowRingCounter(Stats::Instance().rings(), RingCounter::GetRingsCount(), 0.5f);
         Settle(t);
     }},
    {"ring counter, too few rings", {"UI/RingCounter"}, 0, [](TestEngine& t, FlightBot&) {
         t.engine().GetClock().SetDevelopmentBuild(true);
         UIProc::Instance()->ShowMainMenu(false);
         Stats::Instance().rings(0);
         UIProc::Instance()->ShowRingCounter(0, std::max(RingCounter::GetRingsCount(), 1), 0.5f);
         Settle(t);
     }},
    {"win, the skin offer", {"UI/GameWin"}, 2, Land},
    {"win, the skin unlocked", {"UI/GameWin"}, 2, [](TestEngine& t, FlightBot& bot) {
         Land(t, bot);
         bot.Click("UI/GameWin/Panel/Card/SkinUnlockPanel/GetSkin");
         Settle(t, 3.0);
     }},
    {"win, every skin unlocked", {"UI/GameWin"}, 2, [](TestEngine& t, FlightBot& bot) {
         t.engine().GetPrefs().SetInt("skin_item_unlocked", 99);
         Land(t, bot);
     }},
    {"rate us", {"UI/RateUS"}, 0, [](TestEngine& t, FlightBot&) {
         ASSERT_TRUE(UIProc::Instance()->ShowRateUS(true));
         Settle(t);
     }},
    {"rewarded video, the reward earned", {"RewardedVideo"}, 1, [](TestEngine& t, FlightBot& bot) {
         UIProc::Instance()->ShowMainMenu(false);
         bot.Wait(3.5);  // the ad network loads a video
         UIProc::Instance()->ShowGameOver(true, 0);
         Settle(t, 1.0);
         bot.Click("UI/GameOver/Panel/Card/Continue");
         Node* note = t.scene().FindByPath("RewardedVideo/RewardNote");
         ASSERT_NE(note, nullptr);
         for (int i = 0; i < 200 && !note->ActiveInHierarchy(); ++i) bot.Wait(0.1);
         ASSERT_TRUE(note->ActiveInHierarchy());
     }},
    {"message", {"UI/Message"}, 0, [](TestEngine& t, FlightBot&) {
         UIProc::Instance()->ShowMessage("NO VIDEO RIGHT NOW\nTRY AGAIN IN A MOMENT");
         Settle(t);
     }},
};

class Layouts : public ::testing::TestWithParam<View> {
protected:
    void TearDown() override {
        Screen::SetSize(1280, 720);
        SafeArea::Clear();
    }
};

}  // namespace

// Each view laid out on each screen: nothing the player reads or presses
// leaves the safe area or lies over another, every label's text fits its
// box, and every button takes a finger.
TEST_P(Layouts, FitEveryScreen) {
    const View& v = GetParam();
    TestEngine t;
    t.engine().GetClock().SetDevelopmentBuild(v.dev);
    t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
    ASSERT_EQ(LevelManager::Instance()->StartAt(1, v.stage), "");
    FlightBot bot(t);  // lays the UI out after each frame, as the game does
    bot.Wait(0.1);
    v.reach(t, bot);
    if (HasFatalFailure()) return;
    std::vector<Node*> roots;
    for (const char* path : v.roots) {
        Node* root = t.scene().FindByPath(path);
        ASSERT_NE(root, nullptr) << path;
        ASSERT_TRUE(root->ActiveInHierarchy()) << path << " is not shown";
        roots.push_back(root);
    }
    for (const Phone& p : kPhones) {
        SCOPED_TRACE(p.name);
        Screen::SetSize(p.width, p.height);
        SafeArea::Set(p.safe, Screen::Size());
        bot.Wait(0.05);
        for (const std::string& f : Check(roots, p)) ADD_FAILURE() << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Layouts, ::testing::ValuesIn(kViews), [](const auto& param) {
    std::string n = param.param.name;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});
