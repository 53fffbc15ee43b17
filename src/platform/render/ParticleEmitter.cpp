/*
 * Keeps a capped set of particles, steps them each update and turns them into triangles. OnUpdate
 * hands the clock's step to Simulate, which first ages and moves the living and then emits through
 * Spawn, so a new particle is not moved before the next step. Play and Emit also go through Spawn,
 * which alone applies the cap. m_worldSpace decides which space Spawn stores positions in, and
 * Simulate and AppendGeometry read them by the same flag, so it should not change while particles
 * live.
 */
#include "platform/render/ParticleEmitter.h"

#include <cmath>
#include <functional>

#include "platform/app/Engine.h"
#include "platform/app/Random.h"
#include "platform/math/MathUtil.h"
#include "platform/render/EnabledList.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

template <>
struct FieldCodec<ParticleEmitter::Burst> {
    // {"time": 0, "count": 30}
    static void Read(ParticleEmitter::Burst& b, const nlohmann::json& j, FieldReader& r) {
        // "count" is required; a missing "time" keeps the default 0, so the burst goes off when a
        // cycle starts.
        detail::Expect(j.is_object() && j.contains("count"), "{\"time\": seconds, \"count\": n}", j);
        detail::ExpectKeys(j, {"time", "count"}, "a burst");
        if (j.contains("time")) FieldCodec<float>::Read(b.time, j["time"], r);
        FieldCodec<int>::Read(b.count, j["count"], r);
    }
    static void Remap(ParticleEmitter::Burst&, const RemapTable&) {}
};

// A new scene field needs a line here as well as in RegisterType, or copies fall back to its
// default. Play state, cycle time and carry are left at their defaults too, so a copy starts
// stopped.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : Component(other),
      m_duration(other.m_duration),
      m_looping(other.m_looping),
      m_playOnAwake(other.m_playOnAwake),
      m_startLifetime(other.m_startLifetime),
      m_startSpeed(other.m_startSpeed),
      m_startSize(other.m_startSize),
      m_startColor(other.m_startColor),
      m_startColor2(other.m_startColor2),
      m_colorOverLife(other.m_colorOverLife),
      m_sizeOverLife(other.m_sizeOverLife),
      m_gravity(other.m_gravity),
      m_drag(other.m_drag),
      m_worldSpace(other.m_worldSpace),
      m_rateOverTime(other.m_rateOverTime),
      m_bursts(other.m_bursts),
      m_shapeAngle(other.m_shapeAngle),
      m_shapeRadius(other.m_shapeRadius),
      m_spin(other.m_spin),
      m_square(other.m_square),
      m_confetti(other.m_confetti),
      m_maxParticles(other.m_maxParticles) {
    m_particles.reserve(static_cast<size_t>(std::max(m_maxParticles, 1)));
}

void ParticleEmitter::OnCreate() {
    // Does nothing if the copy constructor has already made the room; an emitter that was not
    // copied gets its room here.
    m_particles.reserve(static_cast<size_t>(std::max(m_maxParticles, 1)));
    // The multiplication binds before the xor. The sequence follows from the current seed and the
    // node's path, so the same pair repeats the same particles.
    m_random.Seed(Random::CurrentSeed() * 2654435761U ^ PathHash(*GetNode()));
}

// Disabling leaves m_playing set, so an emitter disabled in mid-cycle goes on from there, while
// one that had finished starts a new cycle here.
void ParticleEmitter::OnEnable() {
    EnabledList<ParticleEmitter>::Add(this);
    if (m_playOnAwake) Play();
}

void ParticleEmitter::OnDisable() { EnabledList<ParticleEmitter>::Remove(this); }

void ParticleEmitter::OnUpdate() { Simulate(Engine::Get().GetClock().DeltaTime()); }

void ParticleEmitter::Play() {
    // Playing again in mid-cycle changes nothing; Stop followed by Play restarts the cycle and
    // keeps the living particles.
    if (m_playing) return;
    m_playing = true;
    m_cycleTime = 0.0f;
    m_emitCarry = 0.0f;
    // Bursts at time 0 go off at once.
    for (const Burst& b : m_bursts)
        if (b.time <= 0.0f) Emit(b.count);
}

void ParticleEmitter::Stop() { m_playing = false; }

void ParticleEmitter::Clear() { m_particles.clear(); }

// Works while stopped too. A count of zero or less adds nothing, and what exceeds the cap is
// dropped in Spawn.
void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleEmitter::Spawn() {
    if (m_startLifetime <= 0.0f) return;
    // When full, the new particle is dropped and no living one is replaced.
    if (m_particles.size() >= static_cast<size_t>(std::max(m_maxParticles, 1))) return;
    // A direction within the cone around +z.
    const float cosMax = std::cos(Math::Clamp(m_shapeAngle, 0.0f, 180.0f) * Math::Deg2Rad);
    // Picking the cosine evenly, not the angle, spreads directions evenly over the cone's cap of
    // the sphere instead of crowding them at its axis. At 180 degrees cosMax is -1, so cosT
    // reaches from 1 towards -1.
    const float cosT = 1.0f - m_random.Value() * (1.0f - cosMax);
    // Rounding can push the difference just below zero, and its root would be NaN.
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = m_random.Range(0.0f, 2.0f * Math::Pi);
    const glm::vec3 dir(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
    Particle p;
    p.position = dir * m_shapeRadius;
    p.velocity = dir * m_random.Range(m_startSpeed.x, m_startSpeed.y);
    // From here on a world-space particle no longer follows the node. The velocity is only
    // rotated, so the node's scale changes the start offset but not the speed.
    if (m_worldSpace) {
        const Node* n = GetNode();
        p.position = glm::vec3(PoseHistory::DrawMatrixOf(*n) * glm::vec4(p.position, 1.0f));
        p.velocity = n->Rotation() * p.velocity;
    }
    // One random value blends all channels together, so the result lies on the line between the
    // two colours.
    p.color = Math::Lerp(m_startColor, m_startColor2, m_random.Value());
    p.age = 0.0f;
    p.lifetime = m_startLifetime;
    p.size = m_random.Range(m_startSize.x, m_startSize.y);
    p.angle = m_random.Range(0.0f, 360.0f);
    p.spin = m_random.Range(-m_spin, m_spin);
    p.flip = m_random.Range(0.0f, 360.0f);
    p.flipSpeed = m_random.Range(300.0f, 800.0f) * (m_random.Value() < 0.5f ? -1.0f : 1.0f);
    // For example 0.5 gives 1.5, cut to shape 1. The remainder keeps the index within 0 to 2 even
    // for a value of exactly 1.
    p.shape = static_cast<int>(m_random.Value() * 3.0f) % 3;
    m_particles.push_back(p);
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Age and move the living.
    const glm::vec3 gravity = m_worldSpace || !GetNode() ? m_gravity : glm::inverse(GetNode()->Rotation()) * m_gravity;
    // With drag 0.5 and a step of 0.1 s, 0.95 of the speed is kept. The clamp stops a long step
    // from reversing the motion: drag 20 would give -1 and becomes 0.
    const float keep = Math::Clamp01(1.0f - m_drag * dt);
    // Survivors are packed to the front in their old order. w never passes i, so no unread
    // particle is overwritten.
    size_t w = 0;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        Particle p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // Velocity changes first and the position uses the new value; swapping the two would alter
        // every path.
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        p.flip += p.flipSpeed * dt;
        m_particles[w++] = p;
    }
    m_particles.resize(w);
    if (!m_playing) return;

    // A burst goes off when its time lies after the old cycle time and up to the new one, so
    // neighbouring steps cannot both fire it. From 0.98 to 1.02, a burst at 1.0 fires once.
    const float before = m_cycleTime;
    m_cycleTime += dt;
    for (const Burst& b : m_bursts)
        if (b.time > 0.0f && b.time > before && b.time <= m_cycleTime) Emit(b.count);
    // The fraction carries over, so the rate holds at any frame rate: 10 per second over 0.25 s
    // gives 2.5, which spawns two and leaves 0.5.
    m_emitCarry += m_rateOverTime * dt;
    while (m_emitCarry >= 1.0f) {
        m_emitCarry -= 1.0f;
        Spawn();
    }
    if (m_cycleTime >= m_duration) {
        if (m_looping) {
            // The overrun is kept so cycles do not drift: 5.02 with duration 5 becomes 0.02.
            // Bursts up to that time, including those at 0, must go off here, because the next
            // step looks only after 0.02.
            m_cycleTime -= m_duration;
            for (const Burst& b : m_bursts)
                if (b.time <= m_cycleTime) Emit(b.count);
        } else {
            m_playing = false;
        }
    }
}

glm::vec3 ParticleEmitter::WorldPosition(const Particle& p) const {
    return m_worldSpace ? p.position : glm::vec3(PoseHistory::DrawMatrixOf(*GetNode()) * glm::vec4(p.position, 1.0f));
}

void ParticleEmitter::AppendGeometry(std::vector<FxVertex>& out, const FxView& view) const {
    if (m_particles.empty()) return;
    // Node-space particles are placed with the node's current draw matrix, so they move along with
    // it.
    const glm::mat4 place = m_worldSpace ? glm::mat4(1.0f) : PoseHistory::DrawMatrixOf(*GetNode());
    for (const Particle& p : m_particles) {
        const float life = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
        Color c = p.color;
        if (!m_colorOverLife.keys.empty()) c *= m_colorOverLife.Evaluate(life);
        if (c.w <= 0.0f) continue;
        const float half = 0.5f * p.size * Math::Lerp(m_sizeOverLife.x, m_sizeOverLife.y, life);
        const float a = p.angle * Math::Deg2Rad;
        // r and u are the quad's half edges, turned in the view plane and still at right angles.
        // At 90 degrees r points along view.up and u along minus view.right.
        const glm::vec3 r = (view.right * std::cos(a) + view.up * std::sin(a)) * half;
        const glm::vec3 u = (view.up * std::cos(a) - view.right * std::sin(a)) * half;
        const glm::vec3 centre = glm::vec3(place * glm::vec4(p.position, 1.0f));
        if (m_confetti) {
            AppendPaper(out, p, centre, r, u, c);
            continue;
        }
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const glm::vec3 corner[4] = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
        // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way.
        const int order[6] = {0, 2, 1, 0, 3, 2};
        // A square gives all corners the middle uv, so the value is constant over the quad and no
        // round edge appears.
        for (int k : order) out.push_back({corner[k], m_square ? glm::vec2(0.5f) : uv[k], c});
    }
}

// A piece of paper turning about its length: it narrows edge-on and shows
// its darker back half the time.
void ParticleEmitter::AppendPaper(std::vector<FxVertex>& out, const Particle& p, const glm::vec3& centre, const glm::vec3& r,
                                  const glm::vec3& u, Color c) const {
    const float turn = std::cos(p.flip * Math::Deg2Rad);
    // The floor of 0.08 keeps a thin sliver visible edge-on. Using the absolute value means the
    // winding does not flip when the back shows.
    const glm::vec3 across = r * std::max(std::abs(turn), 0.08f);
    // The front runs from 1.0 face-on to 0.75 edge-on; the back from 0.55 just past the edge to
    // 0.75 fully turned.
    const float light = turn >= 0.0f ? 0.75f + 0.25f * turn : 0.55f - 0.2f * turn;
    c = Color(glm::vec3(c) * light, c.w);
    const glm::vec2 hard(0.5f);
    auto tri = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& d) {
        for (const glm::vec3& v : {a, b, d}) out.push_back({v, hard, c});
    };
    if (p.shape == 2) {
        tri(centre + u, centre - u * 0.5f + across * 0.9f, centre - u * 0.5f - across * 0.9f);
        return;
    }
    // A strip is long and narrow; a square is a square.
    const glm::vec3 w = p.shape == 0 ? across * 0.4f : across * 0.8f, h = p.shape == 0 ? u : u * 0.8f;
    // With size 0.2 and no size change, a strip seen face-on is 0.08 by 0.2 and a square 0.16 by
    // 0.16.
    tri(centre - w - h, centre + w + h, centre + w - h);
    tri(centre - w - h, centre - w + h, centre + w + h);
}

void ParticleEmitter::RegisterType() {
    TypeRegistry::Instance()
        .Register<ParticleEmitter>("ParticleEmitter")
        .Field("m_duration", &ParticleEmitter::m_duration)
        .Field("m_looping", &ParticleEmitter::m_looping)
        .Field("m_playOnAwake", &ParticleEmitter::m_playOnAwake)
        .Field("m_startLifetime", &ParticleEmitter::m_startLifetime)
        .Field("m_startSpeed", &ParticleEmitter::m_startSpeed)
        .Field("m_startSize", &ParticleEmitter::m_startSize)
        .Field("m_startColor", &ParticleEmitter::m_startColor)
        .Field("m_startColor2", &ParticleEmitter::m_startColor2)
        .Field("m_colorOverLife", &ParticleEmitter::m_colorOverLife)
        .Field("m_sizeOverLife", &ParticleEmitter::m_sizeOverLife)
        .Field("m_gravity", &ParticleEmitter::m_gravity)
        .Field("m_drag", &ParticleEmitter::m_drag)
        .Field("m_worldSpace", &ParticleEmitter::m_worldSpace)
        .Field("m_rateOverTime", &ParticleEmitter::m_rateOverTime)
        .Field("m_bursts", &ParticleEmitter::m_bursts)
        .Field("m_shapeAngle", &ParticleEmitter::m_shapeAngle)
        .Field("m_shapeRadius", &ParticleEmitter::m_shapeRadius)
        .Field("m_spin", &ParticleEmitter::m_spin)
        .Field("m_square", &ParticleEmitter::m_square)
        .Field("m_confetti", &ParticleEmitter::m_confetti)
        .Field("m_maxParticles", &ParticleEmitter::m_maxParticles)
        .Method("Play", &ParticleEmitter::Play)
        .Method("Stop", &ParticleEmitter::Stop)
        .Method("Clear", &ParticleEmitter::Clear)
        .Method("Emit", &ParticleEmitter::Emit)
        .Method("SetEmitting", &ParticleEmitter::SetEmitting)
        .Method("SetStartLifetime", &ParticleEmitter::SetStartLifetime);
}
