#include "Placement.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "Design.h"
#include "FlightPath.h"
#include "StagePlan.h"

namespace {

// A crate of the crate prefab is this tall; towers stack them.
constexpr float CrateSize = 2.34f;
// A moving slab sinks this far (prefabs/pieces/moving_slab.json) and stays
// this far over the ground.
constexpr float SlabTravel = 7.0f;
constexpr float SlabOverGround = 1.0f;
constexpr float SlabHalfWidth = 3.4f, SlabHalfLength = 2.0f;
// An arch's opening stays over the flight from a little before it (where the
// camera, behind and above the hero, passes) to just past it.
constexpr float ArchBefore = 12.0f, ArchAfter = 4.0f;

// The highest ground under a slab's footprint at z.
float GroundUnderSlab(const StagePlan& plan, float z) {
    float top = -1e9f;
    for (float x = -SlabHalfWidth; x <= SlabHalfWidth + 1e-3f; x += 0.85f)
        for (float dz = -SlabHalfLength; dz <= SlabHalfLength + 1e-3f; dz += 1.0f) top = std::max(top, plan.Ground(x, z + dz));
    return top;
}

glm::vec3 OnPath(const FlightPath& path, float z, float above = 0.0f) { return {0.0f, path.HeightAt(z) + above, z}; }

}  // namespace

Placement Place(const StagePlan& plan, const FlightPath& path, unsigned seed) {
    const Knobs& knobs = plan.GetKnobs();
    Placement p;
    std::mt19937 rnd(seed);
    std::uniform_real_distribution<float> turn(-25.0f, 25.0f);
    const auto& targets = plan.Targets();
    for (const auto& t : targets) p.rings.push_back(OnPath(path, t.z));

    for (size_t i = 0; i < plan.Sections().size(); ++i) {
        const StagePlan::Span& span = plan.Sections()[i];
        const std::string& extra = span.section->extra;
        // The gaps between this section's rings (and into the next section's first).
        std::vector<std::pair<float, float>> gaps;
        for (size_t k = 0; k + 1 < targets.size(); ++k)
            if (targets[k].section == static_cast<int>(i)) gaps.push_back({targets[k].z, targets[k + 1].z});
        for (size_t g = 0; g < gaps.size(); ++g) {
            const float a = gaps[g].first, b = gaps[g].second, mid = (a + b) * 0.5f;
            // The section's extra goes in its middle gap; the other gaps get crystals.
            const std::string what = g == gaps.size() / 2 ? extra : std::string();
            bool crystals = true;
            if (what == "arc") {
                // Over the path: a little climb takes them, and the crown draws itself to a hero passing under.
                for (int j = 0; j < 5; ++j) {
                    const float u = (static_cast<float>(j) - 2.0f) / 2.0f;
                    p.crystals.push_back({OnPath(path, mid + u * (b - a) * 0.3f, 2.2f * (1.0f - u * u)), std::abs(u) < 0.6f});
                }
                crystals = false;
            }
            if (what == "wall") {
                p.walls.push_back({OnPath(path, mid), turn(rnd) * 0.2f});
                crystals = false;
            }
            if (what == "tower") {
                const float ground = plan.Ground(mid);
                const float top = path.HeightAt(mid);
                const int crates = std::max(1, static_cast<int>(std::ceil((top - ground) / CrateSize)));
                // The top crate's centre on the path.
                p.towers.push_back({{0.0f, top - (static_cast<float>(crates) - 0.5f) * CrateSize, mid}, crates});
                crystals = false;
            }
            // A gate: an arch over the flight and a slab under it, at one place.
            if (what == "arch" || what == "gate") {
                float top = -1e9f;
                for (float z = mid - ArchBefore; z <= mid + ArchAfter; z += 1.0f) top = std::max(top, path.HeightAt(z));
                p.arches.push_back({0.0f, top + knobs.archGap, mid});
            }
            // A slab needs room under the path to sink; under the lowest of the flight over it.
            if ((what == "platform" || what == "gate") &&
                path.HeightAt(mid) - knobs.slabGap - 0.5f - SlabTravel - SlabOverGround > GroundUnderSlab(plan, mid)) {
                float low = 1e9f;
                for (float z = mid - SlabHalfLength - 1.0f; z <= mid + SlabHalfLength + 1.0f; z += 0.5f) low = std::min(low, path.HeightAt(z));
                p.slabs.push_back({0.0f, low - knobs.slabGap, mid});
                crystals = false;
            }
            if (crystals) {
                const int n = extra == "trail" ? 5 : 3;
                for (int j = 0; j < n; ++j) {
                    const float u = (static_cast<float>(j) + 1.0f) / (static_cast<float>(n) + 1.0f);
                    p.crystals.push_back({OnPath(path, a + (b - a) * (0.2f + 0.6f * u))});
                }
            }
        }
    }
    return p;
}
