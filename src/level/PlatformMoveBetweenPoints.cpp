/*
 * Turns way points into body positions, one fixed step at a time. OnStart copies the points and
 * picks the first segment. OnFixedUpdate then advances m_offset, the share of the segment covered,
 * lets the loop mode pick the next segment when it leaves 0 to 1, and sends the body to the place
 * between m_currentPoint and m_targetPos. Segment changes work from the index m_targetPoint, so it
 * must change together with those two ends. KeepState and RestoreState hold path and progress;
 * SaveCarried and RestoreCarried hold progress alone and need the points in place first.
 */
#include "level/PlatformMoveBetweenPoints.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "platform/app/Random.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

// Called again for each new segment. The time holds whatever the segment's length, so a long one
// is covered faster than a short one.
void PlatformMoveBetweenPoints::SetTime() {
    m_currentMoveTime = m_useRandom ? Random::Range(m_minTime, m_maxTime) : m_moveTime;
}

void PlatformMoveBetweenPoints::OnStart() {
    if (m_setUp) return;  // restored: it goes on where it was
    m_setUp = true;
    m_movePositions.clear();
    // A missing way point becomes the origin and is not skipped, so the indices still match
    // m_movePoints.
    for (const auto& p : m_movePoints) m_movePositions.push_back(p ? p->Position() : glm::vec3(0.0f));
    if (Count() < 2) {
        DebugLog::Write("moving platform " + GetNode()->Path() + ": needs two way points or more");
        return;
    }
    // The start needs a point after it as its target: with 4 points, 0 to 2 are valid and 3 falls
    // back to 0.
    if (m_startPoint < 0 || m_startPoint > Count() - 2) {
        DebugLog::Write("moving platform " + GetNode()->Path() + ": start point " + std::to_string(m_startPoint) +
                        " is not one of 0 to " + std::to_string(Count() - 2) + "; starting at 0");
        m_startPoint = 0;
    }
    m_currentPoint = m_movePositions[m_startPoint];
    m_targetPos = m_movePositions[m_startPoint + 1];
    m_targetPoint = m_startPoint + 1;
    SetTime();
}

// At the last point the target is left alone. In mode None both ends are then that point, so the
// body rests there while m_offset keeps running from 0 to 1.
void PlatformMoveBetweenPoints::NextPoint() {
    const int ti = m_targetPoint;
    m_offset = 0.0f;
    m_currentPoint = m_movePositions[ti];
    if (ti < Count() - 1) {
        m_targetPos = m_movePositions[ti + 1];
        m_targetPoint = ti + 1;
        m_moveForward = true;
    }
    SetTime();
}

// Going back keeps the two ends in forward order and runs m_offset from 1 down to 0. m_targetPoint
// must be at least 1. With 3 points and target 2, the ends become points 1 and 2 and the index
// becomes 1.
void PlatformMoveBetweenPoints::PreviousPoint() {
    const int ti = m_targetPoint;
    m_offset = 1.0f;
    m_currentPoint = m_movePositions[ti - 1];
    m_targetPos = m_movePositions[ti];
    m_targetPoint = ti - 1;
    m_moveForward = false;
    SetTime();
}

// The closing segment of Circle, from the last point to the first. Index 0 is below the last one,
// so NextPoint then leads on to point 1.
void PlatformMoveBetweenPoints::ToFirstPoint() {
    const int ti = m_targetPoint;
    m_offset = 0.0f;
    m_currentPoint = m_movePositions[ti];
    m_targetPos = m_movePositions[0];
    m_targetPoint = 0;
    m_moveForward = true;
    SetTime();
}

// Repeat starts over at point 0, so the body jumps there from the last point without a segment
// between.
void PlatformMoveBetweenPoints::FromFirstPoint() {
    m_offset = 0.0f;
    m_currentPoint = m_movePositions[0];
    m_targetPos = m_movePositions[1];
    m_targetPoint = 1;
    m_moveForward = true;
    SetTime();
}

void PlatformMoveBetweenPoints::PingPongStep(bool byStep, float step) {
    bool changed = false;
    if (m_moveForward && m_isWorking) {
        m_offset += step;
        if (m_offset > 1.0f) {
            if (m_targetPoint < Count() - 1)
                NextPoint();
            else
                PreviousPoint();
            changed = true;
        }
    }
    if (byStep && changed) {
        m_isWorking = false;
        return;  // the segment is done: wait to be switched on again
    }
    // After a turn at the last point in plain PingPong this runs in the same call, so m_offset
    // goes from 1 to 1 - step at once.
    if (!m_moveForward && m_isWorking) {
        m_offset -= step;
        if (m_offset < 0.0f) {
            if (m_targetPoint <= 0)
                NextPoint();
            else
                PreviousPoint();
            if (byStep) m_isWorking = false;
        }
    }
}

// What m_offset passes 1 by is dropped, as the next segment starts at 0.
void PlatformMoveBetweenPoints::LoopStep(float step, void (PlatformMoveBetweenPoints::*atLastPoint)()) {
    if (!m_isWorking) return;
    m_offset += step;
    if (m_offset <= 1.0f) return;
    if (m_targetPoint < Count() - 1)
        NextPoint();
    else
        (this->*atLastPoint)();
}

void PlatformMoveBetweenPoints::OnFixedUpdate() {
    // Guards the point indices and the division below: with fewer than two points, or no positive
    // time, the platform stands still.
    if (Count() < 2 || m_currentMoveTime <= 0.0f) return;
    // With a fixed step of 0.02 s and a time of 5 s this is 0.004, about 250 steps for a segment.
    const float step = Engine::Get().GetClock().FixedDeltaTime() / m_currentMoveTime;
    switch (LoopMode) {
        case Loop::None:
            m_offset += step;
            if (m_offset > 1.0f) NextPoint();
            break;
        case Loop::PingPong: PingPongStep(false, step); break;
        case Loop::PingPongByStep: PingPongStep(true, step); break;
        case Loop::Circle: LoopStep(step, &PlatformMoveBetweenPoints::ToFirstPoint); break;
        case Loop::Repeat: LoopStep(step, &PlatformMoveBetweenPoints::FromFirstPoint); break;
    }
    // PingPongByStep may have switched itself off just above; the body then stays where it was
    // last sent.
    if (!m_isWorking) return;
    // Set even without a body, as both ways of saving read x, y and z.
    x = Math::Lerp(m_currentPoint.x, m_targetPos.x, m_offset);
    y = Math::Lerp(m_currentPoint.y, m_targetPos.y, m_offset);
    z = Math::Lerp(m_currentPoint.z, m_targetPos.z, m_offset);
    if (RigidBody* body = m_movedRigidbogy.Get()) body->MovePosition({x, y, z});
}

// The segment, its progress and time, where the body stands and the flags.
std::string PlatformMoveBetweenPoints::SaveCarried() const {
    const RigidBody* body = m_movedRigidbogy.Get();
    const glm::vec3 at = body ? body->GetNode()->Position() : glm::vec3(x, y, z);
    std::string s;
    char buf[32];
    // Nine significant digits bring a float back exactly. RestoreCarried reads by place, so the
    // order here and its indices into v must change together.
    for (float v : {m_offset, m_currentMoveTime, m_currentPoint.x, m_currentPoint.y, m_currentPoint.z, m_targetPos.x,
                    m_targetPos.y, m_targetPos.z, at.x, at.y, at.z}) {
        std::snprintf(buf, sizeof buf, "%.9g ", static_cast<double>(v));
        s += buf;
    }
    return s + std::to_string(m_targetPoint) + " " + (m_moveForward ? "1" : "0") + " " + (m_isWorking ? "1" : "0");
}

// Reads all 14 words into locals and checks them before it touches a member, so a false return
// leaves the platform as it was. A word too many fails, and so does a target outside the points;
// while no points are set up, every target does.
bool PlatformMoveBetweenPoints::RestoreCarried(const std::string& words) {
    std::istringstream in(words);
    float v[11];
    for (float& f : v)
        if (!(in >> f) || !std::isfinite(f)) return false;
    int target = 0, forward = 0, working = 0;
    std::string extra;
    if (!(in >> target >> forward >> working) || (in >> extra)) return false;
    if (target < 0 || target >= Count() || (forward != 0 && forward != 1) || (working != 0 && working != 1)) return false;
    m_offset = v[0];
    m_currentMoveTime = v[1];
    m_currentPoint = {v[2], v[3], v[4]};
    m_targetPos = {v[5], v[6], v[7]};
    x = v[8], y = v[9], z = v[10];
    m_targetPoint = target;
    m_moveForward = forward == 1;
    m_isWorking = working == 1;
    if (RigidBody* body = m_movedRigidbogy.Get()) body->GetNode()->SetPosition({x, y, z});
    return true;
}

namespace {

nlohmann::json Vec(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }
glm::vec3 Vec(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

}  // namespace

void PlatformMoveBetweenPoints::KeepState(nlohmann::json& out) const {
    // Before the set-up there is no progress to keep. out stays as it came, and RestoreState
    // ignores whatever is not an object.
    if (!m_setUp) return;
    nlohmann::json points = nlohmann::json::array();
    for (const glm::vec3& p : m_movePositions) points.push_back(Vec(p));
    out = {{"points", points},     {"current", Vec(m_currentPoint)}, {"target", Vec(m_targetPos)},
           {"ti", m_targetPoint},  {"offset", m_offset},             {"forward", m_moveForward},
           {"working", m_isWorking}, {"time", m_currentMoveTime},    {"at", Vec(glm::vec3(x, y, z))}};
    if (const RigidBody* body = m_movedRigidbogy.Get()) out["body"] = Vec(body->GetNode()->LocalPosition());
}

// Needs every key that KeepState writes, except body, which is there only when a body was set.
void PlatformMoveBetweenPoints::RestoreState(const nlohmann::json& in) {
    if (!in.is_object()) return;
    m_movePositions.clear();
    for (const auto& p : in["points"]) m_movePositions.push_back(Vec(p));
    m_currentPoint = Vec(in["current"]);
    m_targetPos = Vec(in["target"]);
    m_targetPoint = in["ti"].get<int>();
    m_offset = in["offset"].get<float>();
    m_moveForward = in["forward"].get<bool>();
    m_isWorking = in["working"].get<bool>();
    m_currentMoveTime = in["time"].get<float>();
    const glm::vec3 at = Vec(in["at"]);
    x = at.x;
    y = at.y;
    z = at.z;
    if (RigidBody* body = m_movedRigidbogy.Get(); body && in.contains("body")) body->GetNode()->SetLocalPosition(Vec(in["body"]));
    // Keeps OnStart from starting the path over.
    m_setUp = true;
}

// The mode numbers must match those of Loop. Progress is not registered, as OnStart or a restore
// fills it.
void PlatformMoveBetweenPoints::RegisterType() {
    TypeRegistry::Instance()
        .Register<PlatformMoveBetweenPoints>("PlatformMoveBetweenPoints")
        .Field("m_movedRigidbogy", &PlatformMoveBetweenPoints::m_movedRigidbogy)
        .Field("m_movePoints", &PlatformMoveBetweenPoints::m_movePoints)
        .Enum("LoopMode", &PlatformMoveBetweenPoints::LoopMode,
              {{"None", 0}, {"PingPong", 1}, {"Circle", 2}, {"Repeat", 3}, {"PingPongByStep", 4}})
        .Field("m_isWorking", &PlatformMoveBetweenPoints::m_isWorking)
        .Field("m_startPoint", &PlatformMoveBetweenPoints::m_startPoint)
        .Field("m_moveTime", &PlatformMoveBetweenPoints::m_moveTime)
        .Field("m_useRandom", &PlatformMoveBetweenPoints::m_useRandom)
        .Field("m_minTime", &PlatformMoveBetweenPoints::m_minTime)
        .Field("m_maxTime", &PlatformMoveBetweenPoints::m_maxTime);
}
