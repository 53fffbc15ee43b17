/*
 * Runs an object through being set up, hit and set up again. OnEnable puts it back in its place
 * with collider and model on; OnHeroHit decides whether the touch counts, calls Check to take the
 * object out of play, and then reports to the hero. Check may call BreakObject, whose debris goes
 * into m_brokenParts, a list shared by all objects.
 */
#include "level/SceneObject.h"

#include "data/SoundsMan.h"
#include "effects/EffectProc.h"
#include "effects/FxScale.h"
#include "game/Game.h"
#include "game/RingCounter.h"
#include "hero/Hero.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/app/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/TypeBuilder.h"

void SceneObject::OnCreate() { SetUp(); }

// The position must go back before SetUp, which records where the node stands: an object that had
// moved would otherwise take its new place as the start.
void SceneObject::OnEnable() {
    GetNode()->SetLocalPosition(m_startPos);
    EnableCollider(true);
    SetUp();
    if (GetNode()->CompareTag("Ring")) RingCounter::AddRing(this);
}

void SceneObject::SetUp() {
    Node* n = GetNode();
    m_startPos = n->LocalPosition();
    if (Animator* a = n->GetComponent<Animator>()) a->Rebind();
    if (Node* p = m_particle.Get()) p->SetActive(false);
    if (Node* m = m_mesh.Get()) m->SetActive(true);
    if (m_brokenPart) m_canbeBroken = true;
    Scene& scene = Engine::Get().GetScene();
    // As the list is shared, setting up any one object removes the debris of all of them. Entries
    // whose node is already gone are passed over.
    for (auto& part : m_brokenParts)
        if (Node* p = part.Get()) scene.Destroy(p);
    m_brokenParts.clear();
}

// Switches a BoxCollider alone; a node without one is left as it is.
void SceneObject::EnableCollider(bool enable) {
    if (auto* box = GetNode()->GetComponent<BoxCollider>()) box->SetEnabled(enable);
}

// With the box collider off, the same object is not hit again until OnEnable turns it back on.
void SceneObject::Check() {
    if (Node* p = m_particle.Get()) p->SetActive(m_showParticle);
    EnableCollider(false);
    if (m_mesh) DisableMesh();
    if (m_canbeBroken) BreakObject();
}

void SceneObject::OnHeroHit(Hero& hero) {
    if (m_isFinish) {
        // Tested before Check, so after the run has ended the finish object keeps its look and its
        // collider.
        if (hero.State().ended) return;
        Check();
        hero.Finish(lastSubLevel(), m_lastBoxPlatform.Get());
        return;
    }
    if (m_rings <= 0 && m_gems <= 0) return;
    Check();
    // With m_rings at 3 and m_gems at 0 the hero's Ring is called three times and Crystal not at
    // all.
    for (int i = 0; i < m_rings; ++i) hero.Ring();
    for (int i = 0; i < m_gems; ++i) hero.Crystal();
}

void SceneObject::DisableMesh() {
    if (Node* m = m_mesh.Get()) m->SetActive(false);
}

void SceneObject::AddBrokenPart(Node* go) {
    if (go) m_brokenParts.emplace_back(go);
}

void SceneObject::BreakObject() {
    Node* tmpl = m_brokenPart.Get();
    if (!tmpl) return;
    SoundsMan::Play("crate", 0.0f);
    Scene& scene = Engine::Get().GetScene();
    Node* copy = scene.Instantiate(*tmpl, GetNode()->Position(), glm::quat(1, 0, 0, 0));
    // Without a running game or a hero this stays 0, and the pieces then spin but get no push.
    float vz = 0.0f;
    if (Game* game = Game::Instance(); game && game->m_hero) vz = game->m_hero->BodyVelocity().z;
    const glm::vec3 right(1, 0, 0), left(-1, 0, 0), forward(0, 0, 1);
    for (size_t i = 0; i < copy->ChildCount(); ++i) {
        Node* piece = copy->Child(i);
        auto* body = piece->AddComponent<RigidBody>();
        body->SetUseGravity(true);
        piece->AddComponent<MeshCollider>()->SetConvex(true);
        // Pieces spread away from the centre line; one exactly on it goes left.
        const bool onRight = piece->Position().x > 0.0f;
        const glm::vec3 side = onRight ? right : left;
        const float sideFactor = Random::Range(0.05f, 0.5f);
        const float forwardFactor = Random::Range(0.5f, 1.4f);
        const glm::vec3 d = side * sideFactor + forward * forwardFactor;
        // The push grows with the hero's forward speed: at 10, with factors 0.2 and 1.0, a piece
        // on the right gets (2, 0, 10).
        body->AddForce(d * vz, ForceMode::Impulse);
        const float spinSide = Random::Range(10.0f, 200.0f);
        const float spinForward = Random::Range(10.0f, 200.0f);
        // The sideways axis is mirrored too, so pieces on the two sides tumble in opposite senses
        // about it.
        body->SetAngularVelocity(side * spinSide + forward * spinForward);
        piece->AddComponent<EffectProc>()->AddEffect(std::make_unique<FxScale>(1.0f, 0.5f, 1.0f, true));
    }
    AddBrokenPart(copy);
}

// Sets what lastSubLevel answers, which OnHeroHit passes to the hero. The platform is hidden again
// when the stage is not the last.
void SceneObject::SetFinishRing(bool subLevelLast) {
    m_currentState = subLevelLast ? finishState::lasSubLvl : finishState::subLvl;
    if (Node* platform = m_finishPlatform.Get()) platform->SetActive(subLevelLast);
}

// m_canbeBroken and m_startPos are left out because SetUp works them out from the template and the
// node.
void SceneObject::RegisterType() {
    TypeRegistry::Instance()
        .Register<SceneObject>("SceneObject")
        .Field("m_particle", &SceneObject::m_particle)
        .Field("m_mesh", &SceneObject::m_mesh)
        .Field("m_showParticle", &SceneObject::m_showParticle)
        .Field("m_brokenPart", &SceneObject::m_brokenPart)
        .Field("m_isFinish", &SceneObject::m_isFinish)
        .Enum("m_currentState", &SceneObject::m_currentState, {{"subLvl", 0}, {"lasSubLvl", 1}})
        .Field("m_finishPlatform", &SceneObject::m_finishPlatform)
        .Field("m_lastBoxPlatform", &SceneObject::m_lastBoxPlatform)
        .Field("m_rings", &SceneObject::m_rings)
        .Field("m_gems", &SceneObject::m_gems)
        .Method("Check", &SceneObject::Check);
}
