/*
 * Works out a widget's place and size from its anchors, and its box in canvas, screen and world
 * terms. Sizes come from above: LocalRect asks ParentRect, which asks the next rect up, until a
 * canvas gives its size. SyncLayout moves the node and records what it used, and Changed compares
 * against that record. CanvasMatrix syncs first, so the box queries built on it can move nodes
 * too.
 */
#include "platform/ui/UiRect.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"
#include "platform/render/EnabledList.h"
#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Canvas.h"

namespace {

UiRect::Box Centred(const glm::vec2& size) { return {-size * 0.5f, size * 0.5f}; }

}  // namespace

Canvas* UiRect::FindCanvas() const {
    for (const Node* n = GetNode(); n; n = n->Parent())
        if (Canvas* c = n->GetComponent<Canvas>()) return c;
    return nullptr;
}

UiRect* UiRect::ParentRectComponent() const {
    for (const Node* up = GetNode()->Parent(); up; up = up->Parent()) {
        // The rect is looked for before the canvas, so one on the canvas's own node counts as a
        // parent.
        if (UiRect* r = up->GetComponent<UiRect>()) return r;
        if (up->GetComponent<Canvas>()) return nullptr;
    }
    return nullptr;
}

UiRect::Box UiRect::ParentRect(const glm::vec2& screen) const {
    for (const Node* up = GetNode()->Parent(); up; up = up->Parent()) {
        if (const UiRect* r = up->GetComponent<UiRect>()) return r->LocalRect(screen);
        if (const Canvas* c = up->GetComponent<Canvas>()) return Centred(c->Size(screen));
    }
    return {};
}

UiRect::Box UiRect::LocalRect(const glm::vec2& screen) const {
    if (const Canvas* own = GetNode()->GetComponent<Canvas>()) return Centred(own->Size(screen));
    // In a parent 800 wide, anchors 0 and 1 with a delta of -20 give 780. Where both anchors meet,
    // the delta alone is the size.
    const glm::vec2 size = ParentRect(screen).Size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    Box b;
    b.min = -size * m_pivot;
    b.max = b.min + size;
    return b;
}

glm::vec2 UiRect::LayoutPosition(const glm::vec2& screen) const {
    const Box p = ParentRect(screen);
    // The pivot picks the point within the anchored span: for a parent from -400 to 400, anchors 0
    // and 1 with pivot 0.5 give 0, plus the anchored position.
    return p.min + p.Size() * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot) + m_anchoredPosition;
}

UiRect::Inputs UiRect::Current(const glm::vec2& screen) const {
    return {m_anchorMin, m_anchorMax, m_pivot, m_anchoredPosition, m_sizeDelta, screen};
}

bool UiRect::Changed(const glm::vec2& screen) const {
    if (_inPass && m_unchangedInPass == _pass) return false;
    if (!m_laidOut || GetNode()->TransformStamp() != m_lastStamp || !(Current(screen) == m_last)) return true;
    const UiRect* parent = m_lastParent;
    // A parent still waiting for its layout has not raised its version yet, so it is asked as
    // well; the version shows a resize that was already laid out.
    if (parent && (parent->Changed(screen) || parent->m_version != m_lastParentVersion)) return true;
    // Only "unchanged" is remembered, since a layout later in the pass ends a "changed".
    if (_inPass) m_unchangedInPass = _pass;
    return false;
}

void UiRect::SyncLayout(const glm::vec2& screen) {
    Node* n = GetNode();
    if (n->GetComponent<Canvas>()) return;  // the canvas places itself
    if (!Changed(screen)) return;
    UiRect* parent = ParentRectComponent();
    // The parent goes first, so the version recorded below is its new one.
    if (parent) parent->SyncLayout(screen);
    const glm::vec3 now = n->LocalPosition();
    // If the layout left the node at x 10 and it now stands at 14, the anchored position grows by
    // 4. Before the first layout there is no place to compare with.
    if (m_laidOut && now != m_lastPosition) m_anchoredPosition += glm::vec2(now - m_lastPosition);
    const glm::vec3 place(LayoutPosition(screen), now.z);
    n->SetLocalPosition(place);
    m_lastPosition = place;
    m_laidOut = true;
    ++m_layouts;
    m_last = Current(screen);
    // Taken after the node was moved, or the layout's own move would look like a change next time.
    m_lastStamp = n->TransformStamp();
    m_lastParent = parent;
    m_lastParentVersion = parent ? parent->m_version : 0;
    const Box rect = LocalRect(screen);
    // A mere move keeps the version, so children are not laid out again: their places are relative
    // to this pivot.
    if (rect.min != m_lastRect.min || rect.max != m_lastRect.max) {
        m_lastRect = rect;
        m_version = ++_versions;
    }
}

void UiRect::OnEnable() { EnabledList<UiRect>::Add(this); }

void UiRect::OnDisable() { EnabledList<UiRect>::Remove(this); }

glm::mat4 UiRect::CanvasMatrix(const glm::vec2& screen) {
    SyncLayout(screen);
    const Canvas* canvas = FindCanvas();
    if (!canvas) return glm::translate(glm::mat4(1.0f), glm::vec3(LayoutPosition(screen), 0.0f));
    const Node* canvasNode = canvas->GetNode();
    // Through every node between this one and the canvas, whose centre is the origin.
    glm::mat4 m(1.0f);
    for (const Node* n = GetNode(); n && n != canvasNode; n = n->Parent()) m = n->LocalMatrix() * m;
    return glm::translate(glm::mat4(1.0f), glm::vec3(canvas->Size(screen) * 0.5f, 0.0f)) * m;
}

UiRect::Box UiRect::CanvasBox(const glm::vec2& screen) {
    const glm::mat4 m = CanvasMatrix(screen);
    const Box local = LocalRect(screen);
    // Starts inside out, so the first corner replaces both bounds.
    Box b{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (const glm::vec2 corner : {local.min, local.max, glm::vec2(local.min.x, local.max.y), glm::vec2(local.max.x, local.min.y)}) {
        const glm::vec2 p(m * glm::vec4(corner, 0.0f, 1.0f));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

UiRect::Box UiRect::ScreenBox(const glm::vec2& screen) {
    const Canvas* c = FindCanvas();
    const float k = c ? c->ScaleFactor(screen) : 1.0f;
    const Box b = CanvasBox(screen);
    Box s;
    // The flip makes the upper edge the minimum: at scale 2 and height 1080, y from 100 to 150
    // becomes 780 to 880.
    s.min = {b.min.x * k, screen.y - b.max.y * k};
    s.max = {b.max.x * k, screen.y - b.min.y * k};
    return s;
}

UiRect::Box UiRect::ScreenBox() { return ScreenBox(Screen::Size()); }

glm::vec3 UiRect::WorldPosition() {
    const Camera* cam = Camera::Main();
    const Box b = ScreenBox();
    // Without a camera this is the centre in screen pixels, not a world place.
    if (!cam) return glm::vec3(b.Centre(), 0.0f);
    const Canvas* c = FindCanvas();
    return cam->ScreenToWorldPoint(glm::vec3(b.Centre(), c ? c->m_planeDistance : 10.0f));
}

void UiRect::RegisterType() {
    TypeRegistry::Instance()
        .Register<UiRect>("UiRect")
        .Field("m_anchorMin", &UiRect::m_anchorMin)
        .Field("m_anchorMax", &UiRect::m_anchorMax)
        .Field("m_pivot", &UiRect::m_pivot)
        .Field("m_anchoredPosition", &UiRect::m_anchoredPosition)
        .Field("m_sizeDelta", &UiRect::m_sizeDelta);
}
