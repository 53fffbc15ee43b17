/*
 * Keeps a ring of world poses per tracked node and blends between two of them when a frame is
 * drawn. BeginStep and EndStep fill the rings around each fixed step, numbered by the shared
 * counter m_steps, and Moving decides from the transform stamps whether a ring still describes its
 * node. DrawPose and DrawMatrix call each other up the parent chain, so a node without a usable
 * ring follows the drawn pose of the nearest ancestor that has one. The static calls go through
 * _current and fall back to the node's real transform when there is none.
 */
#include "platform/scene/PoseHistory.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Node.h"
#include "platform/time/Clock.h"

PoseHistory::PoseHistory(const Clock& clock) : m_clock(clock) {
    m_entries.reserve(256);
    m_index.reserve(256);
    _current = this;
}

PoseHistory::~PoseHistory() {
    // A history constructed later may have replaced this one as current, and then its pointer must
    // stay.
    if (_current == this) _current = nullptr;
}

void PoseHistory::Track(Node& node) {
    if (auto it = m_index.find(&node); it != m_index.end()) {
        ++m_entries[it->second].refs;
        return;
    }
    Entry e;
    e.node = &node;
    e.refs = 1;
    // The index is taken before the push, so it is the place the new entry is about to fill.
    m_index.emplace(&node, m_entries.size());
    m_entries.push_back(e);
}

void PoseHistory::Untrack(Node& node) {
    auto it = m_index.find(&node);
    if (it == m_index.end()) return;
    const size_t i = it->second;
    if (--m_entries[i].refs > 0) return;
    m_index.erase(it);
    // The last entry fills the gap so that removal moves only one: dropping 1 of 4 copies entry 3
    // to place 1 and corrects its index. Order is lost, and pointers from Moving do not outlive
    // this.
    if (i + 1 != m_entries.size()) {
        m_entries[i] = m_entries.back();
        m_index[m_entries[i].node] = i;
    }
    m_entries.pop_back();
}

void PoseHistory::BeginStep() {
    for (Entry& e : m_entries) {
        if (e.count == 0 || !e.node->TransformChangedSince(e.stamp)) continue;
        // Moved between steps: the step starts from where it was put, with no history behind it.
        e.poses[static_cast<size_t>(m_steps % Kept)] = {e.node->Position(), e.node->Rotation()};
        // With a count of 1 the lower bound in DrawPose excludes older slots, so nothing blends
        // across the jump.
        e.count = 1;
        e.stamp = Node::LatestTransformStamp();
    }
}

void PoseHistory::EndStep() {
    // Counting up first makes the slot that of the step just ended: going from 31 to 32 writes
    // slot 0 and reads slot 31.
    ++m_steps;
    const size_t slot = static_cast<size_t>(m_steps % Kept);
    const size_t before = static_cast<size_t>((m_steps - 1) % Kept);
    for (Entry& e : m_entries) {
        // One that stood still keeps the pose it had (most of a stage's bodies rest).
        if (e.count > 0 && !e.node->TransformChangedSince(e.stamp))
            e.poses[slot] = e.poses[before];
        else
            e.poses[slot] = {e.node->Position(), e.node->Rotation()};
        if (e.count < Kept) ++e.count;
    }
    const uint64_t now = Node::LatestTransformStamp();
    for (Entry& e : m_entries) e.stamp = now;
}

float PoseHistory::Fraction() const { return m_clock.StepFraction(); }

const PoseHistory::Entry* PoseHistory::Moving(const Node& node) const {
    auto it = m_index.find(&node);
    if (it == m_index.end()) return nullptr;
    const Entry& e = m_entries[it->second];
    // A node changed since its last pose gives null, so the callers use its real local transform
    // under its parent's drawn one.
    return e.count > 0 && !node.TransformChangedSince(e.stamp) ? &e : nullptr;
}

// The view starts where drawing was: a step behind the clock.
void PoseHistory::SlowView(float rate, float seconds, float catchUp) {
    // A rate of 1 or more, or no duration, switches off a slow view that is running.
    m_slow = seconds > 0.0f && rate < 1.0f;
    m_slowFrom = m_clock.TimePrecise() - m_clock.FixedDeltaTime();
    m_slowRate = std::max(rate, 0.0f);
    m_slowSeconds = seconds;
    m_catchUp = std::max(catchUp, 1.0f);
}

double PoseHistory::Lag() const {
    if (!m_slow) return 0.0;
    const double live = m_clock.TimePrecise() - m_clock.FixedDeltaTime();
    const double e = std::max(0.0, live - m_slowFrom);
    // With rate 0.25, 0.4 seconds and catchUp 2, the lag grows to 0.3 at 0.4 seconds, then shrinks
    // by 1 per second and is gone at 0.7. A catchUp of 1 makes both terms equal, so there is no
    // lag at all.
    const double behind = (1.0 - m_slowRate) * std::min<double>(e, m_slowSeconds);
    const double caught = m_catchUp > 1.0f ? (m_catchUp - 1.0) * std::max(0.0, e - m_slowSeconds) : behind;
    // No further behind than the poses kept reach.
    return std::clamp(behind - caught, 0.0, (Kept - 2) * static_cast<double>(m_clock.FixedDeltaTime()));
}

float PoseHistory::ViewRate() const {
    if (!InSlowView()) return 1.0f;
    const double live = m_clock.TimePrecise() - m_clock.FixedDeltaTime();
    return live - m_slowFrom < m_slowSeconds ? m_slowRate : m_catchUp;
}

glm::mat4 PoseHistory::DrawMatrix(const Node& node) const {
    if (Moving(node)) {
        glm::vec3 p;
        glm::quat q;
        DrawPose(node, p, q);
        return glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), node.LossyScale());
    }
    const Node* parent = node.Parent();
    return parent ? DrawMatrix(*parent) * node.LocalMatrix() : node.LocalMatrix();
}

void PoseHistory::DrawPose(const Node& node, glm::vec3& position, glm::quat& rotation) const {
    if (const Entry* e = Moving(node)) {
        // Between the last two steps by the fraction, or further back in a slow view.
        const double step = m_clock.FixedDeltaTime();
        // At step 10 with fraction 0.25 and no lag this is 9.25, a quarter of the way from pose 9
        // to pose 10. A lag of 2.5 steps makes it 6.75. The lower bound is the oldest pose kept.
        const double at = std::max(static_cast<double>(m_steps - e->count + 1),
                                   static_cast<double>(m_steps) - 1.0 + Fraction() - (step > 0.0 ? Lag() / step : 0.0));
        const long first = static_cast<long>(std::floor(at));
        // With a single pose `at` equals m_steps, and the next slot would hold no pose of this
        // node yet.
        const long second = std::min(first + 1, m_steps);
        const float a = static_cast<float>(at - static_cast<double>(first));
        const Pose& p0 = e->poses[static_cast<size_t>(first % Kept)];
        const Pose& p1 = e->poses[static_cast<size_t>(second % Kept)];
        position = glm::mix(p0.position, p1.position, a);
        rotation = glm::slerp(p0.rotation, p1.rotation, a);
        return;
    }
    const Node* parent = node.Parent();
    if (!parent) {
        position = node.LocalPosition();
        rotation = node.LocalRotation();
        return;
    }
    glm::vec3 parentPosition;
    glm::quat parentRotation;
    DrawPose(*parent, parentPosition, parentRotation);
    // The position needs the whole matrix because the parents' scale stretches the local offset,
    // while the rotation is multiplied apart to stay free of scale.
    position = glm::vec3(DrawMatrix(node)[3]);
    rotation = glm::normalize(parentRotation * node.LocalRotation());
}

glm::mat4 PoseHistory::DrawMatrixOf(const Node& node) { return _current ? _current->DrawMatrix(node) : node.WorldMatrix(); }

void PoseHistory::DrawPoseOf(const Node& node, glm::vec3& position, glm::quat& rotation) {
    if (_current) return _current->DrawPose(node, position, rotation);
    position = node.Position();
    rotation = node.Rotation();
}

void PoseTrack::Start(Node& node) {
    // Letting go first keeps one PoseTrack at one count, even when started twice.
    Stop();
    if (!PoseHistory::_current) return;
    m_history = PoseHistory::_current;
    m_node = &node;
    m_history->Track(node);
}

void PoseTrack::Stop() {
    // A destroyed history is no longer current, so the compare keeps this from calling into it.
    if (m_history && m_history == PoseHistory::_current) m_history->Untrack(*m_node);
    m_history = nullptr;
    m_node = nullptr;
}
