/*
 * Puts one skin on the hero by telling all of them. On creation a skin moves its pieces onto the
 * rig's bones, collects the rig's trails and subscribes to a list that the skins share. EnableSkin
 * sends the chosen skin through that list, where each subscriber hides itself and shows the chosen
 * one. The list holds its owners weakly, so a destroyed skin needs no unsubscribing.
 */
#include "skins/Skin.h"

#include <algorithm>

#include "platform/app/DebugLog.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderCodecs.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeBuilder.h"

void EnableSkinEventList::Add(const Object* owner, EnableSkinDel callback) {
    // Calling an empty std::function throws, so one is never stored. An owner added twice gets two
    // entries and is called twice.
    if (!owner || !callback) return;
    m_entries.push_back({owner->Life(), std::move(callback)});
}

void EnableSkinEventList::Remove(const Object* owner) {
    std::erase_if(m_entries, [&](const Entry& e) {
        auto life = e.owner.lock();
        return !life || !life->object || life->object == owner;
    });
}

bool EnableSkinEventList::HasSubscribers() const {
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& e) {
        auto life = e.owner.lock();
        return life && life->object;
    });
}

void EnableSkinEventList::Invoke(Skin& skin) {
    // Owners gone with an earlier scene are dropped; a callback may add or remove others.
    std::erase_if(m_entries, [](const Entry& e) {
        auto life = e.owner.lock();
        return !life || !life->object;
    });
    // The loop runs over a copy because a callback that adds or removes entries would invalidate
    // iterators into m_entries. An entry added during the pass is first called in the next one.
    const std::vector<Entry> now = m_entries;
    for (const Entry& e : now) {
        // Checked once more, since an earlier callback in this pass may have destroyed the owner.
        auto life = e.owner.lock();
        if (life && life->object) e.callback(skin);
    }
}

void Skin::EnableSkin(Skin& skin) {
    if (EnableSkinEvent.HasSubscribers()) EnableSkinEvent.Invoke(skin);
}

void Skin::EnableSkinAction(Skin& skin) {
    // Hide first, then show: with A, B and C subscribed and B chosen, B hides itself and shows
    // itself again, so the order of subscribers does not matter.
    ShowSkin(false);
    skin.ShowSkin(true);
}

void Skin::ShowSkin(bool show) {
    Node* mesh = m_mesh.Get();
    if (!mesh) return;
    mesh->SetActive(show);
    // Mounted pieces hang under the bones, no longer under the model, so switching the model's
    // node does not reach them.
    for (const Ref<Node>& piece : m_pieces)
        if (Node* p = piece.Get()) p->SetActive(show);
    if (Node* fx = m_AdditionalEffect.Get()) fx->SetActive(show);
    if (show) ApplyTrailColours();
}

void Skin::ApplyTrailColours() {
    for (const Ref<TrailRenderer>& ref : m_trails) {
        TrailRenderer* trail = ref.Get();
        if (!trail) continue;
        // Takes red, green and blue from the skin and keeps the trail's alpha: a red skin on a
        // trail of opacity 0.4 gives (1, 0, 0, 0.4).
        trail->m_startColor = Color(glm::vec3(m_trailColor), trail->m_startColor.w);
        trail->m_endColor = Color(glm::vec3(m_trailEndColor), trail->m_endColor.w);
    }
}

void Skin::EnableShader() {
    if (m_CustomShader.empty()) return;
    for (const Ref<Node>& piece : m_pieces) {
        Node* p = piece.Get();
        if (!p) continue;
        std::vector<MeshRenderer*> renderers;
        p->GetComponentsInChildren<MeshRenderer>(renderers, true);
        for (MeshRenderer* r : renderers) r->GetMaterial()->shader = m_CustomShader;
    }
}

namespace {

// The first node named `name` below `from`, depth first, outside `skip`.
Node* FindBone(Node* from, const std::string& name, const Node* skip) {
    for (size_t i = 0; i < from->ChildCount(); ++i) {
        Node* c = from->Child(i);
        if (c == skip) continue;
        if (c->Name() == name) return c;
        if (Node* found = FindBone(c, name, skip)) return found;
    }
    return nullptr;
}

void FindNamed(Node* from, const std::string& name, const Node* skip, std::vector<Ref<Node>>& out) {
    for (size_t i = 0; i < from->ChildCount(); ++i) {
        Node* c = from->Child(i);
        if (c == skip) continue;
        if (c->Name() == name) out.emplace_back(c);
        FindNamed(c, name, skip, out);
    }
}

}  // namespace

void Skin::Mount() {
    Node* self = GetNode();
    Node* rig = m_rig ? m_rig.Get() : self->Parent();
    // Cleared before the early return, so a skin without a rig ends up with no pieces and no
    // trails.
    m_pieces.clear();
    m_trails.clear();
    // A skin at the top of the scene has no rig to dress.
    if (!rig || rig == self || (self->GetScene() && rig == &self->GetScene()->Root())) return;
    if (self->ChildCount() == 0) {
        // A copy of a hero whose skins were already on its bones.
        FindNamed(rig, self->Name(), self, m_pieces);
    } else {
        std::vector<Node*> pieces;
        // The children are listed first because SetParent takes each one away from this node,
        // which would shift the indices of a direct loop.
        for (size_t i = 0; i < self->ChildCount(); ++i) pieces.push_back(self->Child(i));
        for (Node* piece : pieces) {
            // The skin's own node is skipped, or the search could return the piece itself, which
            // still bears the bone's name.
            Node* bone = FindBone(rig, piece->Name(), self);
            if (!bone) {
                DebugLog::Write("Skin " + self->Path() + ": the rig has no bone \"" + piece->Name() + "\" for its piece");
                continue;
            }
            // The skin's name on the piece is what FindNamed looks for when a copy of the hero is
            // mounted.
            piece->SetName(self->Name());
            piece->SetParent(bone, false);
            m_pieces.emplace_back(piece);
        }
    }
    std::vector<TrailRenderer*> trails;
    // The trails belong to the rig and are shared by its skins, so the skin shown last decides
    // their colour.
    rig->GetComponentsInChildren<TrailRenderer>(trails, true);
    for (TrailRenderer* t : trails) m_trails.emplace_back(t);
}

void Skin::OnCreate() {
    Mount();
    Ref<Skin> self(this);
    EnableSkinEvent.Add(this, [self](Skin& skin) {
        if (Skin* s = self.Get()) s->EnableSkinAction(skin);
    });
}

void Skin::RegisterType() {
    TypeRegistry::Instance()
        .Register<Skin>("Skin")
        .Field("m_mesh", &Skin::m_mesh)
        .Field("m_AdditionalEffect", &Skin::m_AdditionalEffect)
        .Field("m_CustomShader", &Skin::m_CustomShader)
        .Field("m_UiSkin", &Skin::m_UiSkin)
        .Field("m_rig", &Skin::m_rig)
        .Field("m_trailColor", &Skin::m_trailColor)
        .Field("m_trailEndColor", &Skin::m_trailEndColor);
}
