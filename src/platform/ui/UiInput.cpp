/*
 * Routes pointer presses and scripted clicks to the UI controls. Press finds the topmost control
 * and remembers it; Drag and Release then go to that same control, wherever the pointer is by that
 * time. The remembered pointer is only compared with the enabled controls, never followed, so a
 * control that went away meanwhile gets nothing. ClickPath needs no position and calls Click
 * directly.
 */
#include "platform/ui/UiInput.h"

#include <vector>

#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/EnabledList.h"
#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRect.h"

namespace {

// Sibling indices from the top of the scene: later in this order is drawn later.
void TreeOrder(const Node* n, std::vector<int>& out) {
    out.clear();
    // Each index goes in at the front, so the outermost comes first. Index 2 under index 1 gives
    // {1, 2}, which sorts after its parent's {1}: a child lies above its parent.
    for (; n && n->Parent(); n = n->Parent()) out.insert(out.begin(), n->SiblingIndex());
}

glm::vec2 ToCanvas(const UiRect& r, const glm::vec2& screenPos) {
    const glm::vec2 screen = Screen::Size();
    const Canvas* c = r.FindCanvas();
    const float k = c ? c->ScaleFactor(screen) : 1.0f;
    // Pixels run down from the top left, canvas units up from the bottom left: at scale 2 on a
    // screen 1080 high, (100, 80) becomes (50, 500).
    return {screenPos.x / k, (screen.y - screenPos.y) / k};
}

}  // namespace

void UiInput::Attach(Input& input) {
    // The handlers hold this object's address, so Detach has to come before it is destroyed.
    input.SetUiHandlers(
        [this](glm::vec2 position, bool pressed) {
            if (pressed) return Press(position);
            Release();
            return true;
        },
        [this](const std::string& path) { return ClickPath(path); });
}

void UiInput::Detach(Input& input) { input.SetUiHandlers(nullptr, nullptr); }

UiControl* UiInput::ControlAt(const glm::vec2& position) {
    const glm::vec2 screen = Screen::Size();
    UiControl* best = nullptr;
    int bestSort = 0;
    std::vector<int> bestOrder, order;
    const Input* input = Engine::Exists() ? &Engine::Get().GetInput() : nullptr;
    for (UiControl* c : EnabledList<UiControl>::All()) {
        UiRect* r = c->Rect();
        if (!r) continue;
        if (input && !input->Reaches(c->GetNode())) continue;
        const Canvas* canvas = r->FindCanvas();
        if (!canvas || !canvas->IsActiveAndEnabled()) continue;
        // A graphic that takes no presses lets them through to what lies beneath; a control
        // without a graphic still takes them.
        if (const UiGraphic* g = c->GetNode()->GetComponent<UiGraphic>(); g && !g->m_raycastTarget) continue;
        if (!r->ScreenBox(screen).Contains(position)) continue;
        TreeOrder(c->GetNode(), order);
        const int sort = canvas->m_sortOrder;
        if (!best || sort > bestSort || (sort == bestSort && order > bestOrder)) {
            best = c;
            bestSort = sort;
            bestOrder = order;
        }
    }
    return best;
}

bool UiInput::Press(const glm::vec2& position) {
    UiControl* c = ControlAt(position);
    if (!c) return false;
    m_pressed = c;
    c->PointerDown(ToCanvas(*c->Rect(), position));
    return true;
}

void UiInput::Drag(const glm::vec2& position) {
    // The control may have gone since the press.
    for (UiControl* c : EnabledList<UiControl>::All())
        if (c == m_pressed && c->Rect()) c->PointerDrag(ToCanvas(*c->Rect(), position));
}

void UiInput::Release() {
    UiControl* pressed = m_pressed;
    // Forgotten before PointerUp, whose click may run code that presses again.
    m_pressed = nullptr;
    for (UiControl* c : EnabledList<UiControl>::All())
        if (c == pressed) {
            c->PointerUp();
            return;
        }
}

bool UiInput::ClickPath(const std::string& path) {
    if (!Engine::Exists()) return false;
    Node* n = Engine::Get().GetScene().FindByPath(path);
    UiControl* c = n ? n->GetComponent<UiControl>() : nullptr;
    if (!c) return false;
    // From here on the result is true even when nothing is clicked: it says that the path named a
    // control.
    if (!c->IsActiveAndEnabled()) {
        DebugLog::Write("input: control \"" + path + "\" is not active");
        return true;
    }
    if (!c->m_interactable) {
        DebugLog::Write("input: control \"" + path + "\" is not interactable");
        return true;
    }
    if (!Engine::Get().GetInput().Reaches(n)) {
        DebugLog::Write("input: control \"" + path + "\" is behind a full-screen view");
        return true;
    }
    c->Click();
    return true;
}
