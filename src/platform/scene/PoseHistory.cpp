#include "platform/scene/PoseHistory.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Node.h"
#include "platform/time/Clock.h"

PoseHistory::PoseHistory(const Clock& clock) : m_clock(clock) {
    m_entries.reserve(256);
    m_index.reserve(256);
    _current = this;
}

PoseHistory::~PoseHistory() {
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
    m_index.emplace(&node, m_entries.size());
    m_entries.push_back(e);
}

void PoseHistory::Untrack(Node& node) {
    auto it = m_index.find(&node);
    if (it == m_index.end()) return;
    const size_t i = it->second;
    if (--m_entries[i].refs > 0) return;
    m_index.erase(it);
    if (i + 1 != m_entries.size()) {
        m_entries[i] = m_entries.back();
        m_index[m_entries[i].node] = i;
    }
    m_entries.pop_back();
}

void PoseHistory::BeginStep() {
    for (Entry& e : m_entries) {
        if (!e.stepped || !e.node->TransformChangedSince(e.stamp)) continue;
        // Moved between steps: the step starts from where it was put.
        e.position = e.node->Position();
        e.rotation = e.node->Rotation();
        e.stamp = Node::LatestTransformStamp();
    }
}

void PoseHistory::EndStep() {
    for (Entry& e : m_entries) {
        const glm::vec3 p = e.node->Position();
        const glm::quat q = e.node->Rotation();
        e.previousPosition = e.stepped ? e.position : p;
        e.previousRotation = e.stepped ? e.rotation : q;
        e.position = p;
        e.rotation = q;
        e.stepped = true;
    }
    const uint64_t now = Node::LatestTransformStamp();
    for (Entry& e : m_entries) e.stamp = now;
}

float PoseHistory::Fraction() const { return m_clock.StepFraction(); }

const PoseHistory::Entry* PoseHistory::Moving(const Node& node) const {
    auto it = m_index.find(&node);
    if (it == m_index.end()) return nullptr;
    const Entry& e = m_entries[it->second];
    return e.stepped && !node.TransformChangedSince(e.stamp) ? &e : nullptr;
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
        const float a = Fraction();
        position = glm::mix(e->previousPosition, e->position, a);
        rotation = glm::slerp(e->previousRotation, e->rotation, a);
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
    Stop();
    if (!PoseHistory::_current) return;
    m_history = PoseHistory::_current;
    m_node = &node;
    m_history->Track(node);
}

void PoseTrack::Stop() {
    if (m_history && m_history == PoseHistory::_current) m_history->Untrack(*m_node);
    m_history = nullptr;
    m_node = nullptr;
}
