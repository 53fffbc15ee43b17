#include "game/Level.h"

#include <vector>

#include "data/MusicPlayer.h"
#include "game/FollowCamera.h"
#include "game/Game.h"
#include "platform/app/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/SkyRenderer.h"
#include "platform/scene/KeptState.h"
#include "platform/scene/Layers.h"
#include "platform/scene/PrefabPrep.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeBuilder.h"

Level::Level() = default;
Level::~Level() = default;

void Level::EnableLevel(bool isEnable) {
    // Built while the stage is still inactive, so its objects wake in the
    // usual order when it turns on.
    if (isEnable) BuildContent();
    GetNode()->SetActive(isEnable);
}

void Level::BuildContent() {
    if (HasContent()) return;
    Engine& engine = Engine::Get();
    // Not kept as a template: only the stage in play holds anything.
    std::unique_ptr<Node> built;
    if (m_prep) {
        std::unique_ptr<PrefabPrep> prep = std::move(m_prep);
        built = prep->Build(engine.Templates());
        m_trees = prep->TakeTrees();
    } else {
        built = SceneLoader(engine.Templates()).BuildPrefab(engine.AssetPath(m_content));
    }
    // While the last stage's colliders still hold the trees of the pieces both share.
    MeshCollider::TreesUnder(*built, m_trees);
    if (const Level* inner = built->GetComponent<Level>()) {
        m_gradient = inner->m_gradient;
        m_finishPoint = inner->m_finishPoint;
        m_crystals = inner->m_crystals;
        m_music = inner->m_music;
    }
    // Fewer draw calls: the scenery that stands still is drawn as one mesh a look.
    MeshMerge::MergePlain(*built);
    Node* self = GetNode();
    while (built->ChildCount() > 0) built->Child(0)->SetParent(self, false);
    m_built = true;
    RestoreStates();
}

namespace {

// Every component under `node` that keeps state, with a key that finds its
// copy in a rebuild of the same file.
template <class F>
void ForEachKept(Node& node, const std::string& path, F&& f) {
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (auto* kept = dynamic_cast<KeptState*>(node.ComponentAt(i))) f(path + "#" + std::to_string(i), *kept);
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = *node.Child(i);
        ForEachKept(child, path + "/" + child.Name(), f);
    }
}

}  // namespace

void Level::KeepStates() {
    m_kept.clear();
    Node* self = GetNode();
    for (size_t i = 0; i < self->ChildCount(); ++i)
        ForEachKept(*self->Child(i), self->Child(i)->Name(), [&](const std::string& key, KeptState& kept) {
            nlohmann::json state;
            kept.KeepState(state);
            if (!state.is_null()) m_kept[key] = std::move(state);
        });
}

void Level::RestoreStates() {
    if (m_kept.empty()) return;
    Node* self = GetNode();
    for (size_t i = 0; i < self->ChildCount(); ++i)
        ForEachKept(*self->Child(i), self->Child(i)->Name(), [&](const std::string& key, KeptState& kept) {
            if (auto it = m_kept.find(key); it != m_kept.end()) kept.RestoreState(it->second);
        });
    m_kept.clear();
}

void Level::Prepare() {
    if (HasContent() || m_prep) return;
    m_prep = std::make_unique<PrefabPrep>(Engine::Get().AssetPath(m_content));
}

void Level::DropPrepared() { m_prep.reset(); }

bool Level::PreparedReady() const { return m_prep && m_prep->Ready(); }

void Level::ReleaseContent() {
    if (!m_built || GetNode()->ActiveInHierarchy()) return;
    KeepStates();
    m_built = false;
    m_trees.clear();  // the colliders, going at the end of the frame, hold their own
    m_finishPoint = Ref<Node>();
    m_crystals = Ref<Node>();
    m_haveBounds = false;
    Node* self = GetNode();
    Scene& scene = Engine::Get().GetScene();
    for (size_t i = 0; i < self->ChildCount(); ++i) scene.Destroy(self->Child(i));
}

void Level::ShowCrystals(bool show) {
    if (Node* crystals = m_crystals.Get()) crystals->SetActive(show);
}

void Level::OnEnable() {
    BuildContent();  // when the stage was turned on by other means than EnableLevel
    m_haveBounds = false;
    if (MusicPlayer* music = MusicPlayer::Instance(); music && !m_music.empty()) music->PlayLoop(m_music);
    Game* game = Game::Instance();
    if (!game || !game->m_cameraController) return;
    if (SkyRenderer* sky = game->m_cameraController->GetSkyRenderer()) sky->SetGradient(m_gradient);
}

bool Level::GroundBounds(glm::vec3& min, glm::vec3& max) {
    if (!m_haveBounds) {
        // Measured once per activation: the ground and the platforms stand still.
        const int mask = Layers::GetMask({"Ground", "PlatformCollider"});
        m_boundsColliders.clear();
        GetNode()->GetComponentsInChildren<Collider>(m_boundsColliders);
        for (Collider* c : m_boundsColliders) {
            glm::vec3 lo, hi;
            if (c->IsTrigger() || !(mask & (1 << c->GetNode()->Layer())) || !c->WorldBounds(lo, hi)) continue;
            m_boundsMin = m_haveBounds ? glm::min(m_boundsMin, lo) : lo;
            m_boundsMax = m_haveBounds ? glm::max(m_boundsMax, hi) : hi;
            m_haveBounds = true;
        }
        m_boundsColliders.clear();
    }
    min = m_boundsMin;
    max = m_boundsMax;
    return m_haveBounds;
}

void Level::RegisterType() {
    TypeRegistry::Instance()
        .Register<Level>("Level")
        .Field("m_finishPoint", &Level::m_finishPoint)
        .Field("m_crystals", &Level::m_crystals)
        .Field("m_gradient", &Level::m_gradient)
        .Field("m_music", &Level::m_music)
        .Field("m_content", &Level::m_content);
}
