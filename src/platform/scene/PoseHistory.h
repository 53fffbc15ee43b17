#pragma once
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

    // Drawing reads poses from the running engine's history, where there is one.
    static glm::mat4 DrawMatrixOf(const Node& node);
    static glm::vec3 DrawPositionOf(const Node& node) { return glm::vec3(DrawMatrixOf(node)[3]); }
    static void DrawPoseOf(const Node& node, glm::vec3& position, glm::quat& rotation);

private:
    friend class PoseTrack;
    struct Entry {
        Node* node = nullptr;
        int refs = 0;
        bool stepped = false;  // poses taken at a step's end
        glm::vec3 previousPosition{0.0f}, position{0.0f};
        glm::quat previousRotation{1, 0, 0, 0}, rotation{1, 0, 0, 0};
        uint64_t stamp = 0;  // the transform stamp when the poses were taken
    };
    // The entry of a node drawn between steps, or null.
    const Entry* Moving(const Node& node) const;

    const Clock& m_clock;
    std::vector<Entry> m_entries;
    std::unordered_map<const Node*, size_t> m_index;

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
