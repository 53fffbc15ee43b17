// Writes the game's stages from the table in tools/stages/levels.json:
//   make_stages [--assets DIR] [--design FILE] [--check] [--level N] [--quiet]
// For each stage it lays out the ground from the table's pieces, flies it in
// the game's own engine with a steady player aiming at the heights the
// table asks for, and lays the rings on that flight where it passes them,
// the crystals, crates and slabs along it; then it flies the finished stage
// again and checks that the steady player wins it and that tapping as fast
// as possible, never touching and always holding lose it.
// Outputs: assets/prefabs/stages/stageN.json and assets/prefabs/levels.json.
// --check writes into a copy of the assets and says whether the files there
// are the same as the ones given.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flight/RingChaser.h"
#include "flight/SimplePilots.h"
#include "flight/StageSession.h"
#include "platform/scene/DataError.h"
#include "stages/Design.h"
#include "stages/FlightPath.h"
#include "stages/Placement.h"
#include "stages/StagePlan.h"
#include "stages/StageWriter.h"

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

struct Options {
    std::string assets = UPDRAFT_ASSETS_DIR;
    std::string design = UPDRAFT_TOOLS_DIR "/stages/levels.json";
    bool check = false, quiet = false;
    std::optional<int> level;
};

std::string Slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Whole or not at all: makers of other levels may be reading the file meanwhile.
void Write(const std::string& file, const ordered_json& j) {
    const std::string part = file + ".part" + std::to_string(::getpid());
    {
        std::ofstream out(part, std::ios::binary);
        out << j.dump(1) << "\n";
        if (!out) throw std::runtime_error(file + ": cannot write the file");
    }
    fs::rename(part, file);
}

// The platform of the finish prefab, as the landing field must leave room for it.
LandingField ReadField(const std::string& assets) {
    LandingField f;
    const json finish = json::parse(Slurp(assets + "/prefabs/finish.json"), nullptr, true, true);
    for (const json& c : finish.at("root").value("children", json::array())) {
        if (c.value("name", "") != "Platform") continue;
        const json pos = c.value("position", json::array({0, 0, 0}));
        f.ahead = pos[2].get<float>();
        float top = -1e9f, bottom = 1e9f, half = 0.0f;
        for (const json& comp : c.value("components", json::array())) {
            if (comp.value("type", "") != "BoxCollider") continue;
            const json centre = comp.value("m_center", json::array({0, 0, 0}));
            const json size = comp.value("m_size", json::array({1, 1, 1}));
            const float cy = centre[1].get<float>(), sy = size[1].get<float>();
            if (!comp.value("m_isTrigger", false)) top = std::max(top, cy + sy * 0.5f);
            bottom = std::min(bottom, cy - sy * 0.5f);
            half = std::max(half, size[2].get<float>() * 0.5f);
        }
        const float y = pos[1].get<float>();
        f.top = y + (top > -1e8f ? top : 0.0f);
        f.bottom = y + (bottom < 1e8f ? bottom : 0.0f);
        f.halfLength = half;
    }
    return f;
}

// The game's scene with one stage in its row: the stage on its own, as the
// level's last stage or not.
std::string FlightScene(const std::string& assets, const std::string& dir, const std::string& stage, int index, bool last) {
    json scene = json::parse(Slurp(assets + "/scenes/main.json"), nullptr, true, true);
    json levels = json::parse(Slurp(assets + "/prefabs/levels.json"), nullptr, true, true).at("root");
    levels["children"] = json::array({levels["children"][0], json{{"prefab", "prefabs/stages/stage" + std::to_string(index) + ".json"}}});
    for (json& c : levels["components"])
        if (c["type"] == "LevelManager") {
            // In a scene, references start from the top.
            c["m_levels"] = json::array({"Levels/" + stage});
            c["m_startPoint"] = "Levels/Start";
            c["m_subLevels"] = json::array({json{{"amount", last ? 1 : 3}}});
        }
    for (json& n : scene["nodes"])
        if (n.value("prefab", "") == "prefabs/levels.json") n = levels;
    const std::string file = dir + "/flight_" + stage + ".json";
    std::ofstream(file) << scene.dump(1);
    return file;
}

ordered_json LevelsPrefab(const Design& d) {
    ordered_json manager;
    manager["type"] = "LevelManager";
    manager["m_startPoint"] = "Start";
    manager["m_levels"] = ordered_json::array();
    manager["m_subLevels"] = ordered_json::array();
    ordered_json children = ordered_json::array();
    ordered_json start;
    start["name"] = "Start";
    start["// position"] = "on top of each stage's start rock, under the climb ceiling";
    start["position"] = {0, 30, 0};
    children.push_back(start);
    int index = 0;
    for (const LevelDesign& l : d.levels) {
        manager["m_subLevels"].push_back({{"amount", l.stages.size()}});
        for (size_t s = 0; s < l.stages.size(); ++s) {
            ++index;
            const std::string name = "Stage" + std::to_string(index);
            manager["m_levels"].push_back(name);
            // Built from its file only while it is in play.
            ordered_json level;
            level["type"] = "Level";
            level["m_content"] = "prefabs/stages/stage" + std::to_string(index) + ".json";
            ordered_json stage;
            stage["name"] = name;
            stage["active"] = false;
            stage["components"] = ordered_json::array({level});
            children.push_back(stage);
        }
    }
    ordered_json root;
    root["name"] = "Levels";
    root["components"] = ordered_json::array({manager});
    root["children"] = children;
    ordered_json file;
    file["// "] = "The row of stage objects, three to a level, and the start marker: written by tools/make_stages. Each stage object builds its objects from its own file while it is in play.";
    file["root"] = root;
    return file;
}

struct Made {
    std::string name;
    int rings = 0, crystals = 0;
    float worst = 0.0f;  // farthest a flight toward the rings passes from a ring's centre
    double seconds = 0.0;
    bool ok = true;
    std::string why;
};

// Flies the stage toward the table's heights, then toward the heights that
// flight passed at, and so on, keeping the marks whose flight passed them all
// most closely: the rings go there, on a flight the game has flown toward
// them. The crystals and the rest are laid along that flight.
float ToHundredths(float v) { return static_cast<float>(std::round(static_cast<double>(v) * 100.0) / 100.0); }

// The rings of the first glide where a hero that is never touched glides.
bool OnGlide(StageSession& session, const StagePlan& plan, std::vector<glm::vec3>& marks) {
    if (plan.GetKnobs().glideRings.empty()) return true;
    NeverTouch never;
    FlightTrace trace;
    session.Fly(1, 0, never, 1, &trace);
    const FlightPath path(trace);
    bool ok = true;
    for (size_t i = 0; i < marks.size(); ++i)
        if (plan.Targets()[i].section < 0) {
            marks[i].y = path.HeightAt(marks[i].z);
            // Well before the glide meets the ground.
            ok &= marks[i].z < path.EndZ() - 8.0f;
        }
    return ok;
}

Placement LayAlongFlight(StageSession& session, const Design& design, const StagePlan& plan, unsigned seed, std::vector<glm::vec3> marks,
                         Made& made) {
    for (glm::vec3& m : marks) m = {0.0f, ToHundredths(m.y), ToHundredths(m.z)};
    // Close enough: well inside a ring's opening.
    const float near = 0.3f * 1.3f * plan.GetKnobs().ringScale;
    std::vector<glm::vec3> bestMarks;
    std::optional<FlightPath> bestPath;
    float best = 1e9f;
    for (int round = 0; round < 30 && best > near; ++round) {
        RingChaser pilot(RingChaser::Steady());
        pilot.SetMarks(marks);
        FlightTrace trace;
        const TryResult r = session.Fly(1, 0, pilot, 1, &trace);
        const FlightPath path(trace);
        const bool crashed = r.outcome == "crashed" && path.EndZ() < plan.FinishZ();
        float worst = crashed ? 1e6f : 0.0f;
        for (const glm::vec3& m : marks) worst = std::max(worst, std::abs(path.HeightAt(m.z) - m.y));
        if (std::getenv("MAKE_STAGES_DEBUG")) std::printf("  round %d: %s, worst %.2f\n", round, r.outcome.c_str(), worst);
        if (worst < best) {
            best = worst;
            bestMarks = marks;
            bestPath.emplace(path);
        }
        // On toward where this flight went; every other round only halfway, against swinging.
        // The marks are flown as the stage file will have them, to the hundredth:
        // a flight aimed a little elsewhere soon goes its own way.
        const float step = round % 2 == 0 ? 1.0f : 0.5f;
        for (glm::vec3& m : marks) m.y = ToHundredths(m.y + (path.HeightAt(m.z) - m.y) * step);
    }
    made.worst = best;
    if (best >= 1e5f) {
        made.ok = false;
        made.why = " every flight meets the ground;";
    }
    Placement p = Place(design, plan, *bestPath, seed);
    p.rings = bestMarks;
    return p;
}

// The obstacles over and under the flight (arches, slabs) stay where the
// flight of `next` saw them, unless that flight wants one further away; then
// it moves there. True when one moved.
bool KeepClear(const Design& design, const Placement& flown, Placement& next) {
    bool moved = false;
    auto keep = [&](const std::vector<Placement::Item>& before, std::vector<Placement::Item>& after, bool lower) {
        std::vector<Placement::Item> kept;
        for (const Placement::Item& b : before) {
            Placement::Item k = b;
            for (const Placement::Item& a : after)
                if (std::abs(a.pos.z - b.pos.z) < 0.5f && (lower ? a.pos.y < b.pos.y - 0.05f : a.pos.y > b.pos.y + 0.05f)) {
                    k.pos.y = a.pos.y;
                    moved = true;
                }
            kept.push_back(k);
        }
        after = kept;
    };
    for (size_t k = 0; k < design.obstacles.size(); ++k) {
        const std::string& place = design.obstacles[k].place;
        if (place == "under" || place == "over") keep(flown.obstacles[k], next.obstacles[k], place == "under");
    }
    return moved;
}

void Prove(StageSession& session, bool last, Made& made) {
    RingChaser steady(RingChaser::Steady());
    (void)last;
    const TryResult r = session.Fly(1, 0, steady, 1);
    made.seconds = r.seconds;
    if (!r.won || r.rings < r.ringsInStage) {
        made.ok = false;
        made.why += " steady: " + r.outcome + " with " + std::to_string(r.rings) + " of " + std::to_string(r.ringsInStage) + " rings;";
    }
    TapSpam tap;
    NeverTouch never;
    AlwaysHold hold;
    Pilot* habits[] = {&tap, &never, &hold};
    // A few tries each: the slabs are somewhere else each time.
    for (Pilot* p : habits)
        for (int t = 0; t < 3; ++t) {
            const TryResult h = session.Fly(1, 0, *p, 1);
            if (h.won) {
                made.ok = false;
                made.why += std::string(" ") + p->Name() + " wins (" + std::to_string(h.rings) + " rings);";
                break;
            }
        }
}

int Run(const Options& o) {
    const Design design = LoadDesign(o.design);
    std::string assets = o.assets;
    std::string work = (fs::temp_directory_path() / ("updraft-stages-" + std::to_string(::getpid()))).string();
    fs::create_directories(work);
    if (o.check) {
        assets = work + "/assets";
        fs::copy(o.assets, assets, fs::copy_options::recursive);
    }
    const LandingField field = ReadField(assets);
    Write(assets + "/prefabs/levels.json", LevelsPrefab(design));

    struct Stage {
        int index, level, stage;
        bool last;
        std::unique_ptr<StagePlan> plan;
        std::unique_ptr<StageWriter> writer;
    };
    std::vector<Stage> stages;
    int index = 0;
    for (size_t l = 0; l < design.levels.size(); ++l)
        for (size_t s = 0; s < design.levels[l].stages.size(); ++s) {
            Stage st{++index, static_cast<int>(l) + 1, static_cast<int>(s), s + 1 == design.levels[l].stages.size(), nullptr, nullptr};
            const LevelDesign& level = design.levels[l];
            st.plan = std::make_unique<StagePlan>(design, level.stages[s], level.seed * 31u + static_cast<unsigned>(s) * 7u, field);
            st.writer = std::make_unique<StageWriter>(design, design.levels[l], *st.plan, st.index, st.level, st.stage);
            stages.push_back(std::move(st));
        }

    int failures = 0;
    for (Stage& st : stages) {
        if (o.level && *o.level != st.level) continue;
        const LevelDesign& level = design.levels[static_cast<size_t>(st.level - 1)];
        const std::string file = assets + "/prefabs/stages/stage" + std::to_string(st.index) + ".json";
        Write(file, st.writer->Geometry());
        const std::string scene = FlightScene(assets, work, st.writer->Name(), st.index, st.last);
        Made made;
        made.name = st.writer->Name();
        // First on the bare ground toward the table's heights; then again with
        // the arches and slabs laid along that flight in place (the player
        // sees them and keeps clear), from the rings the first flight found;
        // the rest is laid along the last flight. An arch or slab that flight
        // came too close to moves away, and the stage is flown again.
        const unsigned seed = level.seed * 131u + static_cast<unsigned>(st.stage);
        std::vector<glm::vec3> marks;
        for (const auto& t : st.plan->Targets()) marks.push_back({0.0f, st.plan->Ground(t.z) + t.height, t.z});
        Placement placement;
        {
            StageSession session(assets, scene, 1);
            if (!OnGlide(session, *st.plan, marks)) {
                made.ok = false;
                made.why += " a ring of the first glide is past where it meets the ground;";
            }
            placement = LayAlongFlight(session, design, *st.plan, seed, marks, made);
        }
        for (int again = 0; again < 4; ++again) {
            Write(file, st.writer->WithContent(placement));
            StageSession session(assets, scene, 1);
            Placement next = LayAlongFlight(session, design, *st.plan, seed, placement.rings, made);
            const bool moved = KeepClear(design, placement, next);
            if (std::getenv("MAKE_STAGES_DEBUG")) std::printf(" again %d: moved %d, within %.2f\n", again, moved ? 1 : 0, made.worst);
            placement = std::move(next);
            if (!moved) break;
        }
        Write(file, st.writer->WithContent(placement));
        made.rings = static_cast<int>(placement.rings.size());
        made.crystals = static_cast<int>(placement.crystals.size());
        {
            StageSession session(assets, scene, 1);
            Prove(session, st.last, made);
        }
        if (!made.ok) ++failures;
        if (!o.quiet || !made.ok)
            std::printf("%-8s level %2d stage %d  %2d rings (within %.1f)  %2d crystals  %5.1f s  %s%s\n", made.name.c_str(), st.level,
                        st.stage + 1, made.rings, made.worst, made.crystals, made.seconds, made.ok ? "ok" : "FAILED:", made.why.c_str());
    }

    int changed = 0;
    if (o.check) {
        std::vector<std::string> files = {"prefabs/levels.json"};
        for (const Stage& st : stages)
            if (!o.level || *o.level == st.level) files.push_back("prefabs/stages/stage" + std::to_string(st.index) + ".json");
        for (const std::string& f : files)
            if (Slurp(assets + "/" + f) != Slurp(o.assets + "/" + f)) {
                std::printf("differs from what the table makes: %s\n", f.c_str());
                ++changed;
            }
        std::printf("%s\n", changed ? "the committed stages are not what tools/stages/levels.json makes: run make_stages"
                                    : "the committed stages are what the table makes");
    }
    fs::remove_all(work);
    return failures || changed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") o.check = true;
        else if (a == "--quiet") o.quiet = true;
        else if (a == "--assets" && i + 1 < argc) o.assets = argv[++i];
        else if (a == "--design" && i + 1 < argc) o.design = argv[++i];
        else if (a == "--level" && i + 1 < argc) o.level = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: make_stages [--assets DIR] [--design FILE] [--check] [--level N] [--quiet]\n");
            return 2;
        }
    }
    try {
        return Run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_stages: %s\n", e.what());
        return 3;
    }
}
