/*
 * Replays a stored track as a tinted copy of the hero, in time with the player's run. On every
 * update the recorder's run number is compared with the last one seen; a change drops the old
 * track, loads the current stage's and rebuilds the copy from the hero's meshes. The track is then
 * asked for the pose at the steps since the first press, and Place shows the copy there or hides
 * it. Because both sides count steps, the copy keeps pace with the run and not with the frame
 * rate.
 */
#include "hero/Ghost.h"

#include <vector>

#include "data/Stats.h"
#include "game/BestRuns.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/ReplayPlayer.h"
#include "game/RunRecorder.h"
#include "game/StageSet.h"
#include "hero/Hero.h"
#include "platform/app/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeBuilder.h"

namespace {
constexpr const char* OffKey = "ghost_off";
}

// Clears the pointer only if it is still this ghost's, so one disabled after another was enabled
// does not unregister the newer one.
void Ghost::OnDisable() {
    if (_instance == this) _instance = nullptr;
}

// `pos` is written only when the result is true.
bool Ghost::Flying(glm::vec3& pos) const {
    const Node* body = m_body.Get();
    if (!body || !body->ActiveSelf()) return false;
    pos = body->Position();
    return true;
}

// The save holds the inverse, so a save without the key reads 0 and the ghost shows.
bool Ghost::Shown() { return Stats::Instance().GetParamInt(OffKey, 0) == 0; }

void Ghost::Show(bool shown) { Stats::Instance().SetParam(OffKey, shown ? 0 : 1); }

// A new run: the stage's best run's track, if any, and the hero's look as it wears it now.
void Ghost::NewRun() {
    // Dropped and hidden first, so that each early return below leaves no ghost of the previous
    // run.
    m_track.reset();
    Place(false);
    Engine& engine = Engine::Get();
    LevelManager* levels = LevelManager::Instance();
    const Level* level = levels ? levels->CurrentLevel() : nullptr;
    const std::string folder = engine.DataPath("best-runs");
    if (!level || folder.empty() || !Shown()) return;
    // The stage set's digest only when there is a kept run to check against it.
    BestRuns best(folder);
    const std::string& object = level->GetNode()->Name();
    if (!best.Holds(object)) return;
    m_track = best.GetGhost(object, UPDRAFT_VERSION, StageSet::Id(engine.Config().assetsDir));
    if (m_track) Build();
}

// The hero's visible meshes, as they stand about its root, tinted and see-through.
void Ghost::Build() {
    Scene& scene = Engine::Get().GetScene();
    // The copy is made anew for each track, which is how it picks up a changed look.
    if (Node* old = m_body.Get()) scene.Destroy(old);
    Hero* hero = m_hero.Get();
    if (!hero) return;
    Node* body = scene.CreateNode("Body", GetNode());
    m_body = Ref<Node>(body);
    const Node& root = *hero->GetNode();
    // Offsets are taken with the root's rotation undone, so Place can pitch the whole copy by
    // turning the body node alone. With an unturned root at (0, 10, 0), a piece at (0, 11, 0) gets
    // the local position (0, 1, 0).
    const glm::quat unturn = glm::inverse(root.Rotation());
    std::vector<MeshRenderer*> pieces;
    root.GetComponentsInChildren(pieces);
    for (MeshRenderer* piece : pieces) {
        const MeshFilter* mesh = piece->GetNode()->GetComponent<MeshFilter>();
        if (!piece->IsEnabled() || !mesh || !mesh->Handle()) continue;
        const Node& from = *piece->GetNode();
        Node* copy = scene.CreateNode(from.Name(), body);
        copy->SetLocalPosition(unturn * (from.Position() - root.Position()));
        copy->SetLocalRotation(unturn * from.Rotation());
        copy->SetLocalScale(from.LossyScale() / root.LossyScale());
        copy->AddComponent<MeshFilter>()->SetMesh(mesh->Handle());
        MeshRenderer* look = copy->AddComponent<MeshRenderer>();
        Material& m = *look->GetMaterial();
        m = *piece->GetMaterial();
        const Color c = m.color();
        // The colour is multiplied but the alpha is replaced: with the default m_color a white
        // piece becomes (0.8, 0.95, 1.0) at alpha 0.5, whatever its own alpha was.
        m.color(Color(glm::vec3(c) * glm::vec3(m_color), m_color.w));
        look->m_receiveFog = piece->m_receiveFog;
        look->m_doubleSided = piece->m_doubleSided;
    }
    // Stays hidden until OnUpdate has a pose for it.
    body->SetActive(false);
}

void Ghost::Place(bool visible, const glm::vec3& pos, float pitch) {
    Node* body = m_body.Get();
    if (!body) return;
    if (body->ActiveSelf() != visible) body->SetActive(visible);
    // A hidden copy keeps its last pose; `pos` and `pitch` are not read.
    if (!visible) return;
    body->SetPosition(pos);
    body->SetRotation(Math::Pitch(pitch));
}

void Ghost::OnUpdate() {
    const RunRecorder* recorder = RunRecorder::Current();
    if (!recorder) return Place(false);
    if (recorder->RunNumber() != m_run) {
        m_run = recorder->RunNumber();
        NewRun();
    }
    const ReplayPlayer* player = ReplayPlayer::Current();
    glm::vec3 pos;
    float pitch = 0.0f;
    // The tests run left to right, so `pos` may stay unset when one fails; Place does not read it
    // then.
    const bool flying = m_track && !(player && player->Playing()) && m_track->At(recorder->StepsSinceFirstPress(), pos, pitch);
    Place(flying, pos, pitch);
}

void Ghost::RegisterType() {
    TypeRegistry::Instance()
        .Register<Ghost>("Ghost")
        .Field("m_hero", &Ghost::m_hero)
        .Field("m_color", &Ghost::m_color);
}
