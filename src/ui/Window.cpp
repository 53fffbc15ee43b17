/*
 * Shows and hides windows through one path, Show: the node's flag changes first, then UIProc's
 * open order, then the hook runs, so a hook already sees the new state of both. Without a UIProc
 * only the order is skipped.
 */
#include "ui/Window.h"

#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "ui/UIProc.h"

void Window::Show(bool visible) {
    GetNode()->SetActive(visible);
    if (UIProc* ui = UIProc::Instance()) ui->WindowShown(*this, visible);
    if (visible) onShowWnd();
    else onHideWnd();
}

bool Window::IsVisible() const { return GetNode()->ActiveSelf(); }

void Window::ShowPart(const Ref<Node>& part, bool show) {
    if (Node* n = part.Get()) n->SetActive(show);
}

bool Window::PartShown(const Ref<Node>& part) { return part && part->ActiveInHierarchy(); }

void Window::RegisterType() {
    TypeRegistry::Instance()
        .Register<Window>("Window")
        .Method("Show", &Window::Show)
        .Method("Hide", &Window::Hide);
}
