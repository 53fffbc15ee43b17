#pragma once
#include <cstdio>
#include <vector>

#include <glm/glm.hpp>

#include "Course.h"
#include "Pilot.h"
#include "Sight.h"

// A model of a person on a first try of a stage, on a phone held upright
// (docs/human_model.md). It knows only what it has seen: rings and rocks that
// came onto the screen (in front of the camera, inside its view, not behind a
// hill), and of those only the ones within its planning horizon, a second or
// two of flight ahead; the ground a second ahead. It judges far things worse
// than near ones (an error that grows with distance, drawn once per thing),
// misjudges its height over the ground, and its feel for the flight (how fast
// a glide falls, how a held touch turns the climb, where a climb noses over)
// is a little off, by its own amount each try.
//
// It decides, then its finger follows a reaction time later; each touch,
// down and up, lands up to the jitter early or late, and one touch in twenty
// never lands: it notices, and touches again a reaction time later. It
// touches only to lift the hero when a glide would pass under the ring it
// aims at, choosing from its feel how long to hold (a tap or a long climb),
// and not before it must: not for a ring more than about a second away,
// not while a touch a moment later would do as well, unless the ground comes
// up. Holding, it lets go early when the climb would carry the hero over the
// ring, and lets go when the hero noses over. With no ring in its horizon it
// keeps a comfortable height over the ground. Under the parachute it taps to
// sink onto the middle of the landing boxes.
class HumanPilot : public Pilot {
public:
    struct Profile {
        const char* name;
        double reactionMin, reactionMax;  // a decision reaches the finger this long after it is made, seconds
        double jitter;                    // a touch lands up to this much early or late, seconds
        float horizon;                    // how far ahead it looks and plans, seconds of flight
    };
    static Profile Novice() { return {"novice", 0.25, 0.30, 0.15, 0.8f}; }
    static Profile Average() { return {"average", 0.19, 0.26, 0.08, 1.5f}; }
    static Profile Good() { return {"good", 0.15, 0.21, 0.05, 2.5f}; }

    // Shared by every profile.
    static constexpr double MissChance = 0.05;      // a touch that never lands
    static constexpr float HeightJudgement = 0.05f; // spread of a ring's misjudged height, per unit of distance
    static constexpr float DepthJudgement = 0.08f;  // ... and of how far along it is
    static constexpr float FeelError = 0.12f;       // spread of the feel's error, as a share of each value
    static constexpr float GroundJudgement = 0.15f; // spread of the misjudged height over the ground, as a share of it

    explicit HumanPilot(Profile profile, glm::ivec2 screen = Sight::Phone) : m_profile(profile), m_screen(screen) {}

    const char* Name() const override { return m_profile.name; }
    // Says why it touches, into `out` (none: quiet).
    void SetNotes(FILE* out) { m_notes = out; }
    // The presses of this try: when each was decided, and when the finger came
    // down (-1 while it has not; never for one that did not land).
    struct Press {
        double decided = 0.0, landed = -1.0;
        bool missed = false;
    };
    const std::vector<Press>& Presses() const { return m_presses; }
    void Begin(const Course& course, std::mt19937& random) override;
    bool Hold(const HeroView& hero) override;

private:
    struct Seen {
        bool seen = false;
        glm::vec2 error{0.0f};  // height and depth, per unit of distance
    };
    struct Target {
        glm::vec3 pos;
        bool ring;
        float half;  // of the ring's opening
        int index;   // the ring's, -1 with none in sight
    };

    void Look(const HeroView& hero);
    void See(Seen& seen);
    const std::vector<Course::Obstacle>& Rocks(const HeroView& hero);
    Target Aim(const HeroView& hero);
    void Fly(const HeroView& hero);
    void Land(const HeroView& hero);
    // A decision now: the finger goes down (for about `hold` seconds) or up.
    void Decide(double now, bool press, double hold = 0.0);
    void Note(const char* format, ...) const;
    double Reaction();
    double Jitter();
    float Horizon(const HeroView& hero) const;
    double Lead() const { return 0.5 * (m_profile.reactionMin + m_profile.reactionMax); }

    Profile m_profile;
    FILE* m_notes = nullptr;
    glm::ivec2 m_screen;
    Course::Hero m_feel;
    std::vector<Press> m_presses;
    std::vector<Seen> m_seen;  // by ring, as the course lists them
    std::vector<Seen> m_rocksSeen;  // by obstacle, as the course lists them
    std::vector<Course::Obstacle> m_rocks;  // where it thinks those it has seen stand
    bool m_finger = false;
    // The next change of the finger, already decided.
    bool m_pending = false;
    bool m_pendingPress = false;
    bool m_pendingLands = false;  // a press that will not land: the one touch in twenty
    double m_pendingAt = 0.0;
    double m_pendingHold = 0.0;
    double m_plannedRelease = -1.0;  // a tap's release, decided with its press
    double m_pressedAt = -1.0;
    float m_boxError = 0.0f;
    bool m_landingTap = false;  // the touch under the parachute is one of its own
    int m_aimed = -2;  // the ring the player aims at, and how it misjudges the ground meanwhile
    float m_groundError = 0.0f;
};
