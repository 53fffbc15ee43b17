#include "Placement.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "Design.h"
#include "FlightPath.h"
#include "StagePlan.h"

namespace {

// The highest ground under an obstacle's footprint at z.
float GroundUnder(const StagePlan& plan, const Obstacle& o, float z) {
    float top = -1e9f;
    for (float x = -o.halfWidth; x <= o.halfWidth + 1e-3f; x += 0.85f)
        for (float dz = -o.halfLength; dz <= o.halfLength + 1e-3f; dz += 1.0f) top = std::max(top, plan.Ground(x, z + dz));
    return top;
}

glm::vec3 OnPath(const FlightPath& path, float z, float above = 0.0f) { return {0.0f, path.HeightAt(z) + above, z}; }

// Lays one obstacle in the gap whose middle is `mid`; false when there is no room for it.
bool Lay(const Design& design, const Obstacle& o, const Knobs& knobs, const StagePlan& plan, const FlightPath& path, float mid,
         std::mt19937& rnd, std::vector<Placement::Item>& out) {
    if (o.place == "on") {
        // The draw is over ±25 and scaled, as the walls have always been turned.
        std::uniform_real_distribution<float> turn(-25.0f, 25.0f);
        const float t = o.turn > 0.0f ? turn(rnd) * (o.turn / 25.0f) : 0.0f;
        out.push_back({OnPath(path, mid), t});
        return true;
    }
    if (o.place == "stack") {
        const float ground = plan.Ground(mid);
        const float top = path.HeightAt(mid);
        const int pieces = std::max(1, static_cast<int>(std::ceil((top - ground) / o.size)));
        // The top piece's centre on the path.
        out.push_back({{0.0f, top - (static_cast<float>(pieces) - 0.5f) * o.size, mid}, 0.0f, pieces});
        return true;
    }
    if (o.place == "over") {
        // Clear of the flight from before it (where the camera, behind and above the hero, passes) to just past it.
        float top = -1e9f, ground = 1e9f;
        for (float z = mid - o.before; z <= mid + o.after; z += 1.0f) {
            top = std::max(top, path.HeightAt(z));
            ground = std::min(ground, plan.Ground(z));
        }
        Placement::Item item{{0.0f, top + knobs.archGap, mid}};
        // Taller where a climb from the ground before it could carry the hero over it.
        if (o.span > 0.0f) item.stretch = std::max(1.0f, (ground + design.climbReach - item.pos.y) / o.span);
        out.push_back(item);
        return true;
    }
    // Under: it needs room below the path to sink, and goes under the lowest of the flight over it.
    if (path.HeightAt(mid) - knobs.slabGap - o.depth - o.travel - o.clearance <= GroundUnder(plan, o, mid)) return false;
    float low = 1e9f;
    for (float z = mid - o.halfLength - 1.0f; z <= mid + o.halfLength + 1.0f; z += 0.5f) low = std::min(low, path.HeightAt(z));
    out.push_back({{0.0f, low - knobs.slabGap, mid}});
    return true;
}

}  // namespace

Placement Place(const Design& design, const StagePlan& plan, const FlightPath& path, unsigned seed) {
    const Knobs& knobs = plan.GetKnobs();
    Placement p;
    p.obstacles.resize(design.obstacles.size());
    std::mt19937 rnd(seed);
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
            // The section's extra goes in its middle gap (a row's in every gap); the other gaps get crystals.
            const std::string what = g == gaps.size() / 2 || design.rows.count(extra) ? extra : std::string();
            bool crystals = true;
            if (what == "arc") {
                // Over the path: a little climb takes them, and the crown draws itself to a hero passing under.
                for (int j = 0; j < 5; ++j) {
                    const float u = (static_cast<float>(j) - 2.0f) / 2.0f;
                    p.crystals.push_back({OnPath(path, mid + u * (b - a) * 0.3f, 2.2f * (1.0f - u * u)), std::abs(u) < 0.6f});
                }
                crystals = false;
            }
            if (const auto it = design.extras.find(what); it != design.extras.end())
                for (int k : it->second) {
                    const Obstacle& o = design.obstacles[static_cast<size_t>(k)];
                    if (Lay(design, o, knobs, plan, path, mid, rnd, p.obstacles[static_cast<size_t>(k)]) && !o.keepsCrystals) crystals = false;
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
