#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Course.h"
#include "Sight.h"

class Engine;
class Game;
class Pilot;

// How one try ended.
struct TryResult {
    std::string outcome;      // the game's: crashed, stage_finished, won; or timeout, or won_no_window
                              // (at rest on the platform, and the win window never opened)
    bool won = false;         // finished with the rings required, or landed on the last stage and the win window opened
    bool lastStage = false;
    int rings = 0;
    int ringsRequired = 0;
    int ringsInStage = 0;
    int gems = 0;
    double seconds = 0.0;     // from the first press to the end
    float landingSink = 0.0f; // vertical speed when the landing platform came into view (last stages)
};

// Where the hero went in a try, one entry a physics step from the jump on.
struct FlightTrace {
    struct Step {
        double time;
        glm::vec3 pos;
        glm::vec3 vel;
        bool held;
    };
    std::vector<Step> steps;
};

// The game's scene in an engine of its own, ready to fly any stage of any
// level, one try after another. The physics, the hero and the stage are the
// game's own; the pilot's touches go in through the touch surface.
class StageSession {
public:
    // `scene` relative to `assetsDir` (or an absolute path); `seed` for every
    // random draw of the game; the camera sees as on a screen of this size.
    StageSession(const std::string& assetsDir, const std::string& scene, uint32_t seed, glm::ivec2 screen = Sight::Phone);
    ~StageSession();
    StageSession(const StageSession&) = delete;
    StageSession& operator=(const StageSession&) = delete;

    // Levels whose stages all stand in the row of stage objects.
    int LevelCount() const;
    int StageCount(int level) const;

    // One try of stage `stage` (from 0) of level `level` (from 1). `seed`
    // drives the pilot's noise.
    TryResult Fly(int level, int stage, Pilot& pilot, uint32_t seed, FlightTrace* trace = nullptr);
    const Course& LastCourse() const { return m_course; }

    static constexpr float StepLength = 0.02f;
    static constexpr double MaxSeconds = 120.0;

private:
    int FirstIndex(int level) const;
    // Runs on until the win window is open, for as long as a landing may take.
    bool WinWindowOpens(Game& game);
    void Step();
    void WaitUntil(double time);

    std::unique_ptr<Engine> m_engine;
    Course m_course;
    double m_lastPress = -10.0;
    bool m_fingerDown = false;  // wanted by the pilot: goes in at the next frame's input
};
