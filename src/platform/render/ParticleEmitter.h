#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/Color.h"
#include "platform/render/FxRandom.h"
#include "platform/render/FxVertex.h"
#include "platform/render/FxView.h"
#include "platform/scene/Component.h"

// Particles thrown from the node: a steady rate, bursts at times of each
// cycle, a random start size, speed, colour, and colour and size over life,
// under gravity; simulated in world space or in the node's space.
class ParticleEmitter : public Component {
public:
    ParticleEmitter() = default;
    // The settings (every scene field), not the particles. A copy (a prefab's
    // instance, made when the scene loads) has room for its particles from the
    // start, not when it first plays.
    ParticleEmitter(const ParticleEmitter& other);

    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 10;
    };
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        Color color;
        float age;
        float lifetime;
        float size;
        float angle;
        float spin;
        float flip;       // confetti: the turn about the piece's own length, degrees
        float flipSpeed;
        int shape;        // confetti: 0 strip, 1 square, 2 triangle
    };

    float m_duration = 5.0f;
    bool m_looping = true;
    bool m_playOnAwake = true;
    float m_startLifetime = 1.0f;      // 0: nothing new is visible
    glm::vec2 m_startSpeed{1.0f, 1.0f};  // random between
    glm::vec2 m_startSize{0.2f, 0.2f};
    Color m_startColor{1.0f};
    Color m_startColor2{1.0f};         // random between the two colours
    Gradient m_colorOverLife;          // multiplies; empty: none
    glm::vec2 m_sizeOverLife{1.0f, 1.0f};  // size factor at birth and at death
    glm::vec3 m_gravity{0.0f};         // acceleration, world units per s²
    float m_drag = 0.0f;               // speed lost per second, as a fraction
    bool m_worldSpace = true;
    float m_rateOverTime = 10.0f;
    std::vector<Burst> m_bursts;
    float m_shapeAngle = 25.0f;        // half-angle of the cone around forward; 180 throws all round
    float m_shapeRadius = 0.0f;        // particles start this far from the centre
    float m_spin = 0.0f;               // largest spin, degrees per second
    bool m_square = false;             // hard squares instead of soft discs
    // Paper confetti: strips, squares and triangles that tumble as they fly
    // (narrowing edge-on, darker on their backs); hard-edged like m_square.
    bool m_confetti = false;
    int m_maxParticles = 256;

    void Play();
    void Stop();   // emits no more; the living particles play out
    void Clear();  // removes the living particles
    void Emit(int count);
    void SetEmitting(bool on) { on ? Play() : Stop(); }
    bool IsPlaying() const { return m_playing; }
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    float startLifetime() const { return m_startLifetime; }
    void startLifetime(float seconds) { m_startLifetime = seconds; }
    void SetStartLifetime(float seconds) { m_startLifetime = seconds; }
    size_t ParticleCount() const { return m_particles.size(); }
    const std::vector<Particle>& Particles() const { return m_particles; }

    void Simulate(float dt);
    // Camera-facing quads in world space, two triangles each.
    void AppendGeometry(std::vector<FxVertex>& out, const FxView& view) const;
    glm::vec3 WorldPosition(const Particle& p) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    static void RegisterType();

private:
    void Spawn();
    void AppendPaper(std::vector<FxVertex>& out, const Particle& p, const glm::vec3& centre, const glm::vec3& r,
                     const glm::vec3& u, Color c) const;

    std::vector<Particle> m_particles;
    FxRandom m_random;
    float m_cycleTime = 0.0f;
    float m_emitCarry = 0.0f;
    bool m_playing = false;
};
