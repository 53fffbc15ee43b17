/*
 * Sets up and drives the scene that the hero tests share. The constructor installs recording
 * backends, loads the scene, looks up its main objects and runs on to a point where a touch
 * counts. A test then presses, releases and advances in fixed steps, and reads the recorders
 * through the counting methods.
 */
#include "FlightScene.h"

#include <algorithm>
#include <memory>

#include "data/SoundsMan.h"
#include "game/Game.h"
#include "hero/CameraController.h"
#include "hero/Hero.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingSoundBackend.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/physics/RigidBody.h"

namespace {

// Added after the scene loads, so its physics step comes after the hero's.
class StepProbe : public Component {
public:
    std::function<void()> each;
    void OnFixedUpdate() override {
        if (each) each();
    }
};

}  // namespace

FlightScene::FlightScene() {
    // The recorders go in before the scene loads, so whatever the load and the first 0.7 s play is
    // already counted.
    Audio::SetBackend(std::make_unique<RecordingSoundBackend>());
    Haptics::SetBackend(std::make_unique<RecordingHaptics>());
    Haptics::SetEnabled(true);
    SoundsMan::MuteSFX(false);
    m_t.engine().LoadScene(std::string(UPDRAFT_TEST_DATA) + "/hero/flight.json");
    Scene& scene = m_t.scene();
    m_hero = scene.FindByName("Hero")->GetComponent<Hero>();
    m_game = Game::Instance();
    m_camera = CameraController::Instance();
    m_ground = scene.FindByName("Ground");
    // The game takes no touch in its first 0.6 s.
    m_t.RunUntil(0.7, Step);
}

FlightScene::~FlightScene() { Haptics::Shutdown(); }

RigidBody& FlightScene::body() { return *m_hero->m_rb; }

glm::vec3 FlightScene::BodyVelocityNow() { return body().Velocity(); }

double FlightScene::Time() const { return const_cast<TestEngine&>(m_t).engine().GetClock().TimePrecise(); }

void FlightScene::Press() { m_game->onClick(true); }

void FlightScene::Release() { m_game->onClick(false); }

void FlightScene::Steps(int count) { m_t.Frames(count, Step); }

// Checks before each step and once more after the last, so a condition that already holds costs no
// step, and one met by the final step still counts.
bool FlightScene::StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        Steps(1);
    }
    return done();
}

// A call adds one more probe and removes none. Whatever `each` captures by reference has to
// outlive the last step that is run.
void FlightScene::AfterHeroStep(std::function<void()> each) {
    m_t.scene().CreateNode("probe")->AddComponent<StepProbe>()->each = std::move(each);
}

static int Count(HapticImpact strength) {
    // Covers the whole recording since the backend was set; nothing is reset between calls.
    const auto& all = Haptics::Recorder()->Impacts();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& f) { return f.strength == strength; }));
}

int FlightScene::LightPulses() const { return Count(HapticImpact::Light); }

int FlightScene::MediumPulses() const { return Count(HapticImpact::Medium); }

int FlightScene::Played(const char* sound) const {
    const auto& all = Audio::Recorder()->PlayedSounds();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& p) { return p.clip == sound; }));
}
