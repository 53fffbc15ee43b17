/*
 * Turns presses from several sources into one held state for the touch surfaces. A press is
 * offered to the interface first, through the hit test; what that takes is kept in m_uiHeld, and
 * the rest goes to m_held unless a modal node is up. Surfaces are told only when the held state
 * changes, and Release looks for its source in both lists.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/app/DebugLog.h"
#include "platform/input/TouchSurface.h"
#include "platform/scene/Node.h"

void Input::Press(Source source, glm::vec2 position) {
    if (std::find(m_held.begin(), m_held.end(), source) != m_held.end()) return;
    if (std::find(m_uiHeld.begin(), m_uiHeld.end(), source) != m_uiHeld.end()) return;
    // A press with a negative x has no place on the screen, so it skips the hit test.
    if (position.x >= 0.0f && m_hitTest && m_hitTest(position, true)) {
        m_uiHeld.push_back(source);
        return;
    }
    if (Modal()) return;  // nothing reaches the game behind it
    const bool wasHeld = IsHeld();
    m_held.push_back(source);
    if (!wasHeld) NotifySurfaces(true);
}

void Input::Release(Source source) {
    auto ui = std::find(m_uiHeld.begin(), m_uiHeld.end(), source);
    if (ui != m_uiHeld.end()) {
        m_uiHeld.erase(ui);
        // The release has no position of its own, so the hit test gets (-1, -1).
        if (m_hitTest) m_hitTest(glm::vec2(-1.0f), false);
        return;
    }
    auto it = std::find(m_held.begin(), m_held.end(), source);
    if (it == m_held.end()) return;
    m_held.erase(it);
    if (!IsHeld()) NotifySurfaces(false);
}

void Input::ReleaseAll() {
    m_uiHeld.clear();
    if (!IsHeld()) return;
    m_held.clear();
    NotifySurfaces(false);
}

void Input::SetModal(Node* root) {
    m_modal = root;
    if (root && IsHeld()) {
        // The game's presses end here; when their sources let go later, Release finds nothing and
        // the surfaces are not told twice.
        m_held.clear();
        NotifySurfaces(false);
    }
}

bool Input::Reaches(const Node* node) const {
    const Node* modal = Modal();
    if (!modal) return true;
    // The walk starts at the node itself, so the modal root is reached as well as everything below
    // it; a null node is not.
    for (; node; node = node->Parent())
        if (node == modal) return true;
    return false;
}

bool Input::ClickWidget(const std::string& path) {
    if (m_pathClick && m_pathClick(path)) return true;
    DebugLog::Write("input: no control at \"" + path + "\"");
    return false;
}

void Input::SetUiHandlers(HitTest hitTest, PathClick pathClick) {
    m_hitTest = std::move(hitTest);
    m_pathClick = std::move(pathClick);
}

void Input::AddSurface(TouchSurface* s) {
    if (std::find(m_surfaces.begin(), m_surfaces.end(), s) == m_surfaces.end()) m_surfaces.push_back(s);
}

void Input::RemoveSurface(TouchSurface* s) { std::erase(m_surfaces, s); }

void Input::NotifySurfaces(bool pressed) {
    // A handler may switch surfaces on or off.
    const auto surfaces = m_surfaces;
    // Each surface is looked up again because an earlier handler may have removed it; one added
    // meanwhile waits for the next change.
    for (TouchSurface* s : surfaces)
        if (std::find(m_surfaces.begin(), m_surfaces.end(), s) != m_surfaces.end()) s->Touch(pressed);
}

void Input::Back() {
    if (Modal()) return;  // a video over the game holds every key
    // Copied: the handler may replace itself (a window switch, a scene reload).
    const BackHandler handler = m_back;
    // A handler that returns false leaves the key to the fallback.
    if (handler && handler()) return;
    if (m_backFallback) m_backFallback();
}

void Input::KeyDown(const std::string& name) { m_keysDown.push_back(name); }

bool Input::GetKeyDown(const std::string& name) const {
    return std::find(m_keysDown.begin(), m_keysDown.end(), name) != m_keysDown.end();
}
