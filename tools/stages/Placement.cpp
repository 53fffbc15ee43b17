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
// A moving slab's top stays this far under the path at its highest.
constexpr float SlabClearance = 2.6f;

glm::vec3 OnPath(const FlightPath& path, float z, float above = 0.0f) { return {0.0f, path.HeightAt(z) + above, z}; }

}  // namespace

Placement Place(const StagePlan& plan, const LevelDesign&, const FlightPath& path, unsigned seed) {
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
            const bool special = g == gaps.size() / 2 && !extra.empty() && extra != "trail";
            if (special && extra == "arc") {
                // Over the path: a little climb takes them.
                for (int j = 0; j < 5; ++j) {
                    const float u = (static_cast<float>(j) - 2.0f) / 2.0f;
                    p.crystals.push_back(OnPath(path, mid + u * (b - a) * 0.3f, 2.2f * (1.0f - u * u)));
                }
            } else if (special && extra == "wall") {
                p.walls.push_back({OnPath(path, mid), turn(rnd) * 0.2f});
            } else if (special && extra == "tower") {
                const float ground = plan.Ground(mid);
                const float top = path.HeightAt(mid);
                const int crates = std::max(1, static_cast<int>(std::ceil((top - ground) / CrateSize)));
                // The top crate's centre on the path.
                p.towers.push_back({{0.0f, top - (static_cast<float>(crates) - 0.5f) * CrateSize, mid}, crates});
            } else if (special && extra == "platform") {
                p.slabs.push_back(OnPath(path, mid, -SlabClearance));
            } else {
                const int n = extra == "trail" ? 5 : 3;
                for (int j = 0; j < n; ++j) {
                    const float u = (static_cast<float>(j) + 1.0f) / (static_cast<float>(n) + 1.0f);
                    p.crystals.push_back(OnPath(path, a + (b - a) * (0.2f + 0.6f * u)));
                }
            }
        }
    }
    return p;
}
