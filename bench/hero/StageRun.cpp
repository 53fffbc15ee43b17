/*
 * Runs the main scene in an engine with an autopilot for a player, so that benchmarks can measure
 * repeatable flight. Each StageRun::Step is one engine frame of the same length as the fixed step.
 * The autopilot decides on touches in the fixed update and leaves restarts to the frame's update,
 * while a timer system records the time and allocations of the physics step. StepQueries must be
 * read before the step it describes, since it works from the current state of hero and camera.
 */
#include "StageRun.h"

#include <chrono>
#include <cmath>
#include <string>

#include "data/Stats.h"
#include "game/Game.h"
#include "hero/CameraController.h"
#include "hero/Hero.h"
#include "platform/app/Engine.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiLayout.h"
#include "support/AllocCounter.h"
#include "support/BenchEngine.h"

// The player: holds low, lets go high, and begins a new run when this one is
// over, in the frame's update (a restart reloads the stage, which is not part
// of a physics step).
class Autopilot : public Component {
public:
    Hero* hero = nullptr;
    bool pressed = false;
    bool over = false;
    bool restarted = false;
    // Counts fixed steps until the opening touch. From 0 the first step already presses; after a
    // restart sets it to 5, the fifth one does.
    int wait = 0;
    long restarts = 0;
    int pickups = 0;
    // Starts at 2 so that the first frames do not count as following a restart.
    int framesSinceRestart = 2;
    void OnFixedUpdate() override {
        Game* game = Game::Instance();
        if (over) return;
        const FlightState state = hero->State();
        if (!state.started) {
            if (--wait <= 0) Touch(*game, true);
            return;
        }
        // Only marks the run as over; the fixed update then stays idle until OnUpdate has
        // restarted the game.
        if (state.ended || state.finishing || hero->HeroPosition().z > 225.0f) {
            over = true;
            return;
        }
        RaycastHit hit;
        const bool above = Physics::Raycast(hero->HeroPosition(), {0, -1, 0}, 400.0f, Layers::GetMask({"Ground"}), hit);
        // No ground within 400 counts as very high, so a held touch is let go.
        const float h = above ? hit.distance : 1000.0f;
        // Two thresholds keep the touch from flickering: it goes down below 9 and up above 13, and
        // in between it stays as it was. At 11 a held touch stays held, unless the hero is diving.
        if (!pressed && h < 9.0f)
            Touch(*game, true);
        else if (pressed && (h > 13.0f || state.diving))
            Touch(*game, false);
    }
    void OnUpdate() override {
        // The reloaded stage's colliders join the world in the next frame's step.
        restarted = ++framesSinceRestart < 2;
        if (!over) return;
        Game& game = *Game::Instance();
        Stats& stats = Stats::Instance();
        // The finished run's counts are banked before Restart; StageRun::Pickups adds the current
        // counters to this sum.
        pickups += stats.gems() + stats.rings();
        // The touch is released first, so the new run does not begin with one held over from the
        // old.
        Touch(game, false);
        game.Restart();
        ++restarts;
        restarted = true;
        framesSinceRestart = 0;
        over = false;
        wait = 5;
    }
    // Touches go through here so that pressed matches what the game was last told.
    void Touch(Game& game, bool down) {
        pressed = down;
        game.onClick(down);
    }
};

namespace {

class DebrisThrower : public Component {
public:
    std::vector<RigidBody*> pieces;
    void OnFixedUpdate() override {
        // Throws on the first fixed step and then once per RelaunchEvery steps.
        if (m_steps++ % StageRun::RelaunchEvery != 0) return;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const int n = static_cast<int>(i);
            pieces[i]->GetNode()->SetPosition(StageRun::DebrisStart(n));
            // glm takes w first, so this is the identity. Position, rotation and both velocities
            // are all reset, so each throw starts alike.
            pieces[i]->GetNode()->SetRotation(glm::quat(1, 0, 0, 0));
            pieces[i]->SetVelocity(StageRun::DebrisVelocity(n));
            pieces[i]->SetAngularVelocity(StageRun::DebrisSpin(n));
        }
    }

private:
    int m_steps = 0;
};

}  // namespace

// Added after the physics world, so its marks fall around everything a
// physics step does (the trigger contacts it finds are told after it, as
// the bare world keeps its own for after the step); it counts what it times.
class StepTimer : public EngineSystem {
public:
    using Clock = std::chrono::steady_clock;
    void BeforeFixedStep(float) override {
        // The allocation count is read before the clock here and after it in FixedStep, which
        // keeps the counting out of the measured time.
        m_allocsAtStart = AllocationCount();
        m_start = Clock::now();
    }
    void FixedStep(float) override {
        m_last = std::chrono::duration<double>(Clock::now() - m_start).count();
        m_lastAllocs = AllocationCount() - m_allocsAtStart;
    }
    double Last() const { return m_last; }
    size_t LastAllocations() const { return m_lastAllocs; }

private:
    Clock::time_point m_start;
    double m_last = 0.0;
    size_t m_allocsAtStart = 0, m_lastAllocs = 0;
};

namespace {

// A repeatable pseudo-random fraction from 0 to 1, so the engine and the bare world get identical
// debris. Each salt gives a piece another value; floor keeps negatives in range, as -0.25 becomes
// 0.75.
float Hash(int i, int salt) {
    const float x = std::sin(static_cast<float>(i * 127 + salt * 311)) * 43758.5453f;
    return x - std::floor(x);
}

}  // namespace

glm::vec3 StageRun::DebrisStart(int i) {
    // A heap over the slope ahead of the first rings, 3 to 9 above the ground (y = 8 - 0.25 (z + 20)).
    const float z = 60.0f + Hash(i, 1) * 12.0f;
    // At z = 60 the ground is 8 - 0.2493 * 80 = -11.944, so a piece there starts between about
    // -8.94 and -2.94.
    const float ground = 8.0f - 0.2493f * (z + 20.0f);
    return {Hash(i, 2) * 8.0f - 4.0f, ground + 3.0f + Hash(i, 3) * 6.0f, z};
}

// Sideways speed lies between -3 and 3, upward between 4 and 8, and forward between 0 and 6.
glm::vec3 StageRun::DebrisVelocity(int i) { return {Hash(i, 4) * 6.0f - 3.0f, 4.0f + Hash(i, 5) * 4.0f, Hash(i, 6) * 6.0f}; }

glm::vec3 StageRun::DebrisSpin(int i) { return {Hash(i, 7) * 10.0f - 5.0f, Hash(i, 8) * 10.0f - 5.0f, Hash(i, 9) * 10.0f - 5.0f}; }

StageRun::StageRun(bool withDebris, Crates crates) {
    EngineConfig config = BenchEngineConfig();
    // Matches the time Step passes to Frame, so that frames and physics steps go together.
    config.fixedStep = StepLength;
    m_engine = std::make_unique<Engine>(config);
    m_engine->LoadScene(m_engine->AssetPath("scenes/main.json"));
    Scene& scene = m_engine->GetScene();
    m_hero = Hero::FromGame();
    Physics::Gravity();  // makes the world, so the timer comes after it
    m_timer = std::make_unique<StepTimer>();
    m_engine->AddSystem(m_timer.get());
    // The UI is laid out after each frame, as in the game.
    m_layout = std::make_unique<UiLayout>();
    m_engine->AddSystem(m_layout.get());
    // The game takes touches from 0.6 s on.
    for (int i = 0; i < 35; ++i) Step();
    // The pilot joins only after the steps above, so they run without touches; the accessors below
    // allow for its absence.
    m_pilot = scene.CreateNode("autopilot")->AddComponent<Autopilot>();
    m_pilot->hero = m_hero;
    // With debris, the crates' own pieces would add to the sixty.
    if (withDebris || crates == Crates::TakenAway)
        if (Node* obstacles = scene.FindByPath("Levels/Stage1/Obstacles")) obstacles->SetActive(false);
    if (!withDebris) return;
    const Node& broken = m_engine->Templates().Get("prefabs/crate_broken.json");
    auto* thrower = scene.CreateNode("debris")->AddComponent<DebrisThrower>();
    for (int i = 0; i < DebrisCount; ++i) {
        // Models are reused in turn: with 4 children, piece 5 takes child 1. The template must
        // have at least one child.
        const Node* model = broken.Child(static_cast<size_t>(i) % broken.ChildCount());
        Node* piece = scene.CreateNode("piece");
        piece->SetLayer(Layers::NameToLayer("Debris"));
        piece->SetPosition(DebrisStart(i));
        piece->AddComponent<MeshFilter>()->SetMesh(model->GetComponent<MeshFilter>()->Handle());
        thrower->pieces.push_back(piece->AddComponent<RigidBody>());
        // Bullet needs a convex shape for a moving mesh body; BareStage builds hulls from the same
        // meshes.
        piece->AddComponent<MeshCollider>()->SetConvex(true);
    }
}

StageRun::~StageRun() {
    // The engine was handed plain pointers to these systems, so they are taken out before their
    // owners destroy them.
    m_engine->RemoveSystem(m_layout.get());
    m_engine->RemoveSystem(m_timer.get());
}

double StageRun::LastStepSeconds() const { return m_timer->Last(); }

size_t StageRun::LastStepAllocations() const { return m_timer->LastAllocations(); }

bool StageRun::LastStepRestarted() const { return m_pilot && m_pilot->restarted; }

void StageRun::Step() { m_engine->Frame(StepLength, StepLength); }

long StageRun::Restarts() const { return m_pilot ? m_pilot->restarts : 0; }

int StageRun::Pickups() const {
    const Stats& stats = Stats::Instance();
    return (m_pilot ? m_pilot->pickups : 0) + stats.gems() + stats.rings();
}

// Lists the ray and sphere queries to repeat in the bare world for the coming step, from the state
// as it stands now.
std::vector<BulletMirror::Query> StageRun::StepQueries() const {
    std::vector<BulletMirror::Query> queries;
    const FlightState state = m_hero->State();
    const glm::vec3 hero = m_hero->GetNode()->Position();
    const glm::vec3 down(0.0f, -400.0f, 0.0f);
    const bool flying = state.started && !state.ended && !state.finishing;
    // The pilot's own height ray, left out once it has marked the run as over, because it then
    // returns before casting.
    if (m_pilot && flying && !m_pilot->over) queries.push_back({hero, hero + down, 0.0f, Layers::GetMask({"Ground"})});
    if (flying && state.pressed) queries.push_back({hero, hero + down, 0.0f, Layers::DefaultRaycastLayers()});
    const CameraController* camera = CameraController::Instance();
    const Game* game = Game::Instance();
    const Node* followed = game && game->m_hero ? game->m_PlayerRagdoll.Get() : nullptr;
    // Without a camera or a followed node, or with m_animFinish set, only the hero's rays are
    // returned.
    if (!camera || !followed || camera->m_animFinish) return queries;
    const glm::vec3 target = followed->Position();
    const glm::vec3 lens = camera->GetNode()->Position();
    const glm::vec3 from = target + glm::vec3(0.0f, 0.4f, 0.0f);
    const float wanted = glm::length(lens - from);
    // Guards the division below when the lens sits almost on the start point.
    if (wanted > 1e-3f) {
        const glm::vec3 dir = (lens - from) / wanted;
        // Crossing a nearly vertical direction with the y axis would give almost nothing to
        // normalize, so the x axis serves instead. For dir (0, 0, 1), side is (-1, 0, 0) and up is
        // (0, 1, 0).
        const glm::vec3 side =
            glm::normalize(std::abs(dir.y) < 0.95f ? glm::cross(dir, glm::vec3(0, 1, 0)) : glm::vec3(1, 0, 0));
        const glm::vec3 up = glm::cross(side, dir);
        const int mask = Layers::GetMask({"Ground", "PlatformCollider", "CameraBlock"});
        const float reach = wanted + camera->m_clearance;
        // Five parallel rays, one in the middle and four set off by the clearance, probe the
        // camera's width. A distance of 5 with a clearance of 0.3 gives rays 5.3 long.
        for (const glm::vec3& o : {glm::vec3(0.0f), side, -side, up, -up}) {
            const glm::vec3 start = from + o * camera->m_clearance;
            queries.push_back({start, start + dir * reach, 0.0f, mask});
        }
    }
    // The sphere is centred halfway between lens and target and reaches past both by the margin: 8
    // apart with a margin of 0.5 gives a radius of 4.5.
    queries.push_back({(lens + target) * 0.5f, glm::vec3(0.0f), glm::length(lens - target) * 0.5f + camera->m_fadeMargin,
                       Layers::GetMask({"CameraFade"})});
    return queries;
}
