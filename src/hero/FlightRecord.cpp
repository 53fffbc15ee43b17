/*
 * Counts flight steps and clears the envelope flag for good once one velocity falls outside the
 * limits.
 */
#include "hero/FlightRecord.h"

void FlightRecord::AfterFlightStep(const glm::vec3& velocity) {
    ++m_flightSteps;
    if (!InEnvelope(velocity)) m_envelopeOk = false;
}

bool FlightRecord::InEnvelope(const glm::vec3& v) {
    // Both limits pass, and the negated test makes a NaN component fail.
    for (int i = 0; i < 3; ++i)
        if (!(v[i] >= EnvelopeMin[i] && v[i] <= EnvelopeMax[i])) return false;
    return true;
}
