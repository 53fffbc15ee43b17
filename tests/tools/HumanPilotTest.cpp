// The model of people keeps to what it claims to be: it sees only what is on
// a phone's screen, and its finger moves a reaction time (and a jitter) after
// each decision, one touch in twenty never landing.
#include <ostream>

#include <gtest/gtest.h>

#include "HumanPilot.h"
#include "Sight.h"
#include "StageSession.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"

namespace {

struct SightCase {
    const char* what;
    glm::vec3 fromCamera;  // camera space: +z ahead, +y up
    bool seen;
};

void PrintTo(const SightCase& c, std::ostream* os) { *os << c.what; }

class PersonSees : public ::testing::TestWithParam<SightCase> {
protected:
    static void SetUpTestSuite() { session = new StageSession(UPDRAFT_ASSETS_DIR, "scenes/main.json", 1); }
    static void TearDownTestSuite() {
        delete session;
        session = nullptr;
    }
    static inline StageSession* session = nullptr;
};

// On the start rock, waiting for the first touch: the camera stands behind
// and above the hero, looking down the first slope.
TEST_P(PersonSees, OnlyWhatIsOnThePhonesScreenAndNotBehindTheGround) {
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Node* eye = camera->GetNode();
    const glm::vec3 point = eye->Position() + eye->Rotation() * GetParam().fromCamera;
    EXPECT_EQ(Sight().Sees(point), GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(Shipped, PersonSees,
                         ::testing::Values(SightCase{"straight ahead", {0, 0, 20}, true},
                                           // The view is 46 degrees tall on a screen this narrow: 23 up and down.
                                           SightCase{"20 degrees up", {0, 7.3f, 20}, true},
                                           SightCase{"26 degrees up, off the top of the screen", {0, 9.8f, 20}, false},
                                           // ... and 0.46 as wide: 11 degrees to either side.
                                           SightCase{"8 degrees to the side", {2.8f, 0, 20}, true},
                                           SightCase{"14 degrees to the side, off the edge", {5.0f, 0, 20}, false},
                                           SightCase{"behind the camera", {0, 0, -10}, false},
                                           SightCase{"in view but under the ground far ahead", {0, -15, 200}, false}));

struct ProfileCase {
    HumanPilot::Profile profile;
};

void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.profile.name; }

class PersonTouches : public ::testing::TestWithParam<ProfileCase> {};

// The presses of twenty tries of the first stage: each lands a reaction time
// and a jitter after it was decided, and about one in twenty never lands.
TEST_P(PersonTouches, AReactionTimeAfterEachDecisionAndNowAndThenNot) {
    const HumanPilot::Profile p = GetParam().profile;
    StageSession session(UPDRAFT_ASSETS_DIR, "scenes/main.json", 1);
    HumanPilot person(p);
    int presses = 0, missed = 0;
    for (uint32_t t = 0; t < 20; ++t) {
        session.Fly(1, 0, person, 100 + t);
        for (const HumanPilot::Press& press : person.Presses()) {
            if (press.missed) {
                ++missed;
                ++presses;
                continue;
            }
            if (press.landed < 0.0) continue;  // the try ended first
            ++presses;
            const double delay = press.landed - press.decided;
            EXPECT_GE(delay, p.reactionMin - p.jitter - 0.021);  // a physics step late at most
            EXPECT_LE(delay, p.reactionMax + p.jitter + 0.021);
        }
    }
    ASSERT_GT(presses, 100);
    const double share = static_cast<double>(missed) / presses;
    EXPECT_GT(share, 0.02);
    EXPECT_LT(share, 0.09);
}

INSTANTIATE_TEST_SUITE_P(Profiles, PersonTouches,
                         ::testing::Values(ProfileCase{HumanPilot::Novice()}, ProfileCase{HumanPilot::Average()},
                                           ProfileCase{HumanPilot::Good()}));

}  // namespace
