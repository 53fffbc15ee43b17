/*
 * Keeps a pool of hidden model copies: Prepare fills it ahead of time, Take shows a copy, and Give
 * hides it for reuse. m_all lists the copies made for the current mesh and m_free those ready to
 * take, so a flying copy is in m_all alone.
 */
#include "level/FlyingCopies.h"

#include <algorithm>

#include "platform/render/MeshFilter.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeBuilder.h"

FlyingCopies& FlyingCopies::Prepare(Node& hud, const Node& model) {
    FlyingCopies* pool = hud.GetComponent<FlyingCopies>();
    if (!pool) pool = hud.AddComponent<FlyingCopies>();
    pool->Fill(model);
    return *pool;
}

const MeshData* FlyingCopies::MeshOf(const Node& model) {
    const MeshFilter* filter = model.GetComponent<MeshFilter>();
    return filter ? filter->Mesh() : nullptr;
}

// Two models with the same mesh share the copies. Another mesh destroys the flying ones too, so a
// copy pointer must not be kept across that change.
void FlyingCopies::Fill(const Node& model) {
    if (MeshOf(model) != m_mesh) {
        Scene* scene = GetNode()->GetScene();
        for (Ref<Node>& copy : m_all)
            if (Node* n = copy.Get()) scene->Destroy(n);
        m_all.clear();
        m_free.clear();
        m_mesh = MeshOf(model);
    }
    if (m_all.size() >= Prepared) return;
    m_all.reserve(Prepared);
    m_free.reserve(Prepared);
    while (m_all.size() < Prepared) m_free.emplace_back(Make(model));
}

Node* FlyingCopies::Make(const Node& model) {
    Node* copy = GetNode()->GetScene()->Instantiate(model, GetNode());
    copy->SetActive(false);
    m_all.emplace_back(copy);
    return copy;
}

// A free entry whose node is gone is dropped and the next one tried. With all 8 flying, a ninth is
// made and joins the pool once given back.
Node* FlyingCopies::Take(const Node& model, const glm::vec3& position) {
    Fill(model);
    Node* copy = nullptr;
    while (!copy && !m_free.empty()) {
        copy = m_free.back().Get();
        m_free.pop_back();
    }
    if (!copy) copy = Make(model);
    copy->SetPosition(position);
    copy->SetRotation(glm::quat(1, 0, 0, 0));
    copy->SetActive(true);
    return copy;
}

// A copy given back twice is listed once, and a node from outside the pool is just hidden.
void FlyingCopies::Give(Node& copy) {
    copy.SetActive(false);
    const bool ours = std::any_of(m_all.begin(), m_all.end(), [&](const Ref<Node>& n) { return n.Get() == &copy; });
    const bool free = std::any_of(m_free.begin(), m_free.end(), [&](const Ref<Node>& n) { return n.Get() == &copy; });
    if (ours && !free) m_free.emplace_back(&copy);
}

void FlyingCopies::RegisterType() { TypeRegistry::Instance().Register<FlyingCopies>("FlyingCopies"); }
