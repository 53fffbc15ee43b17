#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class Clock;
class Node;

// Where moving things are drawn between physics steps. Bodies and the camera
// move only in the fixed step (50 a second) while frames come 60 or 120 a
// second: drawn where the last step left them, every sixth frame at 60 would
// repeat the one before, a stutter at speed. So the history keeps the world
// pose of each tracked node (rigid bodies' and cameras' nodes) at the end of
// the last two steps, and the renderer draws it between them by the part of a
// step that waits in the clock's accumulator. The picture runs up to one step
// behind the simulation, evenly. Only drawing reads it: the simulation, the
// triggers and everything the game computes see the nodes where they are.
//
// The engine calls BeginStep before each fixed step and EndStep after it.
// A node moved outside the steps (a restart, code in a frame update) is drawn
// where it is, and its history starts again from there.
//
// A slow view replays what the steps did slower than it happened, for a
// moment the player should see (a crash): drawing falls behind the steps at
// `rate` for `seconds` of game time, then catches up `catchUp` times as fast
// and is live again. Only the picture slows: the game, its clock and its
// steps run on as ever, so a run goes the same with or without a window.
// Each node keeps the poses of its last Kept steps for it.
class PoseHistory {
public:
    explicit PoseHistory(const Clock& clock);
    ~PoseHistory();
    PoseHistory(const PoseHistory&) = delete;
    PoseHistory& operator=(const PoseHistory&) = delete;

    // The running engine's history, or null.
    static const PoseHistory* Current() { return _current; }

    // Counted: a node tracked twice (a body and a camera) needs two untracks.
    void Track(Node& node);
    void Untrack(Node& node);
    void BeginStep();
    void EndStep();

    // Between 0 (the step before the last) and 1 (the last step's poses).
    float Fraction() const;
    // The world matrix to draw a node with: a tracked node (or one under it)
    // between the last two steps; any other where it is.
    glm::mat4 DrawMatrix(const Node& node) const;
    glm::vec3 DrawPosition(const Node& node) const { return glm::vec3(DrawMatrix(node)[3]); }
    // Position and rotation (no scale) to draw a node with: for a camera's view.
    void DrawPose(const Node& node, glm::vec3& position, glm::quat& rotation) const;

    static constexpr int Kept = 32;
    void SlowView(float rate, float seconds, float catchUp);
    void EndSlowView() { m_slow = false; }
    bool InSlowView() const { return m_slow && Lag() > 0.0; }
    // How fast the picture runs against the game now: 1 when live. What
    // animates only for the eye (particles) runs by it.
    float ViewRate() const;
    static float ViewRateOf() { return _current ? _current->ViewRate() : 1.0f; }

    // Drawing reads poses from the running engine's history, where there is one.
    static glm::mat4 DrawMatrixOf(const Node& node);
    static glm::vec3 DrawPositionOf(const Node& node) { return glm::vec3(DrawMatrixOf(node)[3]); }
    static void DrawPoseOf(const Node& node, glm::vec3& position, glm::quat& rotation);

private:
    friend class PoseTrack;
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    struct Entry {
        Node* node = nullptr;
        int refs = 0;
        int count = 0;  // poses kept, the latest at m_steps; 0 until a step's end
        std::array<Pose, Kept> poses;  // by step number, modulo Kept
        uint64_t stamp = 0;  // the transform stamp when the latest pose was taken
    };
    // The entry of a node drawn between steps, or null.
    const Entry* Moving(const Node& node) const;
    // How far behind the steps drawing is, in game seconds.
    double Lag() const;

    const Clock& m_clock;
    std::vector<Entry> m_entries;
    std::unordered_map<const Node*, size_t> m_index;
    long m_steps = 0;  // steps ended
    bool m_slow = false;
    double m_slowFrom = 0.0;  // the drawn moment the slow view began at
    float m_slowRate = 1.0f, m_slowSeconds = 0.0f, m_catchUp = 1.0f;

    static inline PoseHistory* _current = nullptr;
};

// A component's hold on its node's place in the running engine's history:
// taken when the component is enabled, let go when it is disabled or goes.
// A copy holds nothing.
class PoseTrack {
public:
    PoseTrack() = default;
    PoseTrack(const PoseTrack&) {}
    PoseTrack& operator=(const PoseTrack&) { return *this; }
    ~PoseTrack() { Stop(); }
    void Start(Node& node);
    void Stop();

private:
    PoseHistory* m_history = nullptr;
    Node* m_node = nullptr;
};
