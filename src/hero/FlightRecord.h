#pragma once
#include <glm/glm.hpp>

// What a run of the program has seen of the flight, for the report: the
// highest body speed and whether every falling and climbing step left the
// velocity inside the flight envelope.
class FlightRecord {
public:
    static inline const glm::vec3 EnvelopeMin{0.0f, -40.0f, 0.0f};
    static inline const glm::vec3 EnvelopeMax{0.0f, 40.0f, 30.0f};

    void Speed(float speed) {
        if (speed > m_maxSpeed) m_maxSpeed = speed;
    }
    void AfterFlightStep(const glm::vec3& velocity);
    static bool InEnvelope(const glm::vec3& velocity);

    float MaxSpeed() const { return m_maxSpeed; }
    bool EnvelopeOk() const { return m_envelopeOk; }
    long FlightSteps() const { return m_flightSteps; }

private:
    float m_maxSpeed = 0.0f;
    bool m_envelopeOk = true;
    long m_flightSteps = 0;
};
