/*
 * Turns the JSON table of stages into a Design. LoadDesign fills the palettes, ground pieces, ring
 * patterns, obstacles and extras first, because ReadLevel looks up the names its levels use in
 * those maps and throws on one it cannot find. A key read with Opt may be missing and keeps the
 * default from the struct; one read with at() must be there. Every error raised while reading gets
 * the file and the current entry put before it.
 */
#include "Design.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Leaves `out` as it was when the key is absent, so defaults and earlier layers of knobs survive.
// A value of the wrong type throws.
template <class T>
void Opt(const json& j, const char* key, T& out) {
    if (j.contains(key)) out = j.at(key).get<T>();
}

Palette ReadPalette(const json& j) {
    Palette p;
    for (int i = 0; i < 3; ++i) p.sky[i] = j.at("sky").at(static_cast<size_t>(i)).get<std::string>();
    p.ground = j.at("ground").get<std::string>();
    p.groundHigh = j.at("groundHigh").get<std::string>();
    p.steep = j.at("steep").get<std::string>();
    Opt(j, "trees", p.trees);
    Opt(j, "rocks", p.rocks);
    Opt(j, "music", p.music);
    return p;
}

// The kind is checked here because StagePlan::AddPiece compares it by name and would lay an
// unknown one as a plain slope.
GroundPiece ReadGround(const json& j) {
    GroundPiece g;
    g.kind = j.at("kind").get<std::string>();
    static const char* kinds[] = {"slope", "hill", "valley", "cliff", "step", "canyon"};
    bool known = false;
    for (const char* k : kinds) known |= g.kind == k;
    if (!known) throw std::runtime_error("unknown ground kind \"" + g.kind + "\"");
    Opt(j, "drop", g.drop);
    Opt(j, "rise", g.rise);
    Opt(j, "depth", g.depth);
    Opt(j, "at", g.at);
    Opt(j, "edge", g.edge);
    Opt(j, "floor", g.floor);
    Opt(j, "walls", g.walls);
    return g;
}

RingPattern ReadRings(const json& j) {
    RingPattern r;
    r.heights = j.at("heights").get<std::vector<float>>();
    Opt(j, "spacing", r.spacing);
    return r;
}

// `place` is checked against the four known words because Lay in Placement.cpp treats whatever is
// not on, stack or over as under.
Obstacle ReadObstacle(const json& j) {
    Obstacle o;
    o.name = j.at("name").get<std::string>();
    o.place = j.at("place").get<std::string>();
    static const char* places[] = {"on", "stack", "over", "under"};
    bool known = false;
    for (const char* p : places) known |= o.place == p;
    if (!known) throw std::runtime_error("unknown place \"" + o.place + "\"");
    o.prefab = j.at("prefab").get<std::string>();
    o.label = j.at("label").get<std::string>();
    Opt(j, "pieceLabel", o.pieceLabel);
    Opt(j, "group", o.group);
    Opt(j, "keepsCrystals", o.keepsCrystals);
    Opt(j, "turn", o.turn);
    Opt(j, "size", o.size);
    Opt(j, "before", o.before);
    Opt(j, "after", o.after);
    Opt(j, "depth", o.depth);
    Opt(j, "travel", o.travel);
    Opt(j, "clearance", o.clearance);
    Opt(j, "halfWidth", o.halfWidth);
    Opt(j, "halfLength", o.halfLength);
    // Optional as a whole, but once given it needs both the node and the folder.
    if (j.contains("paletteMesh")) {
        o.paletteMeshNode = j.at("paletteMesh").at("node").get<std::string>();
        o.paletteMeshFolder = j.at("paletteMesh").at("folder").get<std::string>();
    }
    Opt(j, "span", o.span);
    // Placement divides the height of the column by this size to count its pieces, so the default
    // of 0 must not get through.
    if (o.place == "stack" && !(o.size > 0.0f)) throw std::runtime_error("a stack needs the size of its pieces");
    return o;
}

// Overwrites only the knobs that `j` names, so calls on the same Knobs stack up and the last one
// wins.
void ReadKnobs(const json& j, Knobs& k) {
    Opt(j, "ringScale", k.ringScale);
    Opt(j, "amplitude", k.amplitude);
    Opt(j, "spacing", k.spacing);
    Opt(j, "steepness", k.steepness);
    Opt(j, "archGap", k.archGap);
    Opt(j, "slabGap", k.slabGap);
    Opt(j, "maxFall", k.maxFall);
    Opt(j, "maxRise", k.maxRise);
    Opt(j, "glideRings", k.glideRings);
    Opt(j, "takeoffDrop", k.takeoffDrop);
    Opt(j, "ease", k.ease);
}

// The dial's turn of the other knobs.
void ApplyEase(Knobs& k) {
    const float e = std::clamp(k.ease, -2.0f, 2.0f);
    k.ringScale *= 1.0f + 0.15f * e;
    k.amplitude *= std::max(0.2f, 1.0f - 0.2f * e);
    k.steepness *= std::max(0.2f, 1.0f - 0.15f * e);
    k.spacing *= 1.0f + 0.06f * e;
    k.archGap = std::max(2.5f, k.archGap + 1.2f * e);
    k.slabGap = std::max(1.0f, k.slabGap + 0.5f * e);
}

// The knobs the table's curve gives level `level`: each knob's value between
// the two levels of the curve around it, in a straight line; past the ends, the end's.
json CurveAt(const json& curve, int level) {
    json knobs = json::object();
    for (const auto& [name, points] : curve.items()) {
        if (name.rfind("//", 0) == 0) continue;
        if (!points.is_array() || points.empty()) throw std::runtime_error("curve \"" + name + "\": no points");
        float value = points.front().at(1).get<float>();
        for (size_t i = 0; i < points.size(); ++i) {
            const float at = points[i].at(0).get<float>(), v = points[i].at(1).get<float>();
            // Levels must strictly rise, which also keeps the division by `at - from` below away
            // from zero.
            if (i > 0 && points[i - 1].at(0).get<float>() >= at) throw std::runtime_error("curve \"" + name + "\": levels out of order");
            if (static_cast<float>(level) >= at) value = v;
            if (i > 0 && static_cast<float>(level) > points[i - 1].at(0).get<float>() && static_cast<float>(level) < at) {
                const float from = points[i - 1].at(0).get<float>(), was = points[i - 1].at(1).get<float>();
                value = was + (v - was) * (static_cast<float>(level) - from) / (at - from);
            }
        }
        knobs[name] = value;
    }
    return knobs;
}

// `number` counts from 1 and is the level the curve is read at. `d` must already hold its
// palettes, ground, rings and extras.
LevelDesign ReadLevel(const json& j, const Design& d, const json& curve, int number) {
    LevelDesign l;
    l.palette = j.at("palette").get<std::string>();
    if (!d.palettes.count(l.palette)) throw std::runtime_error("unknown palette \"" + l.palette + "\"");
    Opt(j, "seed", l.seed);
    Knobs knobs;
    // The curve goes first and the level's own keys second, so a level can override the curve.
    ReadKnobs(CurveAt(curve, number), knobs);
    ReadKnobs(j, knobs);
    for (const json& stage : j.at("stages")) {
        // A stage is its list of sections, or {"sections": [...], knobs of its own}.
        StageDesign sd;
        // Each stage starts from a fresh copy, so a knob it turns does not carry over to the next
        // stage.
        sd.knobs = knobs;
        if (stage.is_object()) ReadKnobs(stage, sd.knobs);
        ApplyEase(sd.knobs);
        std::vector<Section>& sections = sd.sections;
        for (const json& s : stage.is_object() ? stage.at("sections") : stage) {
            Section sec;
            sec.ground = s.at(0).get<std::string>();
            sec.rings = s.at(1).get<std::string>();
            if (s.size() > 2) sec.extra = s.at(2).get<std::string>();
            if (!d.ground.count(sec.ground)) throw std::runtime_error("unknown ground piece \"" + sec.ground + "\"");
            if (!d.rings.count(sec.rings)) throw std::runtime_error("unknown ring pattern \"" + sec.rings + "\"");
            // These are crystal layouts that Place handles itself, so they need no entry in
            // `extras`.
            const bool crystals = sec.extra.empty() || sec.extra == "trail" || sec.extra == "arc";
            if (!crystals && !d.extras.count(sec.extra)) throw std::runtime_error("unknown extra \"" + sec.extra + "\"");
            sections.push_back(sec);
        }
        l.stages.push_back(std::move(sd));
    }
    return l;
}

}  // namespace

Design LoadDesign(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot open the file");
    Design d;
    std::string where = "the top";
    try {
        // The last argument lets the parser skip comments in the JSON; the one before it makes bad
        // syntax throw.
        const json j = json::parse(in, nullptr, true, true);
        Opt(j, "startHeight", d.startHeight);
        Opt(j, "takeoff", d.takeoff);
        Opt(j, "runIn", d.runIn);
        Opt(j, "beyond", d.beyond);
        Opt(j, "middle", d.middle);
        Opt(j, "valleyFloor", d.valleyFloor);
        Opt(j, "valleySides", d.valleySides);
        Opt(j, "climbReach", d.climbReach);
        for (const auto& [name, p] : j.at("palettes").items()) {
            if (name.rfind("//", 0) == 0) continue;
            where = "palette \"" + name + "\"";
            d.palettes[name] = ReadPalette(p);
        }
        for (const auto& [name, g] : j.at("ground").items()) {
            if (name.rfind("//", 0) == 0) continue;
            where = "ground piece \"" + name + "\"";
            d.ground[name] = ReadGround(g);
        }
        for (const auto& [name, r] : j.at("rings").items()) {
            if (name.rfind("//", 0) == 0) continue;
            where = "ring pattern \"" + name + "\"";
            d.rings[name] = ReadRings(r);
        }
        for (const json& o : j.at("obstacles")) {
            if (o.is_string()) continue;  // a comment
            where = "obstacle \"" + o.value("name", std::string("?")) + "\"";
            d.obstacles.push_back(ReadObstacle(o));
            const int index = static_cast<int>(d.obstacles.size()) - 1;
            // Each obstacle is also an extra of its own, holding just its index; emplace refuses a
            // name already taken.
            if (!d.extras.emplace(d.obstacles.back().name, std::vector<int>{index}).second)
                throw std::runtime_error("a second obstacle \"" + d.obstacles.back().name + "\"");
        }
        // Kept in a variable because items() only refers to the object and would outlive a
        // temporary in the loop.
        const json combine = j.value("combine", json::object());
        for (const auto& [name, parts] : combine.items()) {
            if (name.rfind("//", 0) == 0) continue;
            where = "combination \"" + name + "\"";
            std::vector<int>& list = d.extras[name];
            // operator[] gives a new name an empty list, so a filled one already belongs to an
            // obstacle.
            if (!list.empty()) throw std::runtime_error("the name of an obstacle");
            for (const json& part : parts) {
                const auto it = d.extras.find(part.get<std::string>());
                if (it == d.extras.end() || it->second.size() != 1) throw std::runtime_error("unknown obstacle " + part.dump());
                list.push_back(it->second.front());
            }
        }
        const json rows = j.value("rows", json::object());
        for (const auto& [name, one] : rows.items()) {
            if (name.rfind("//", 0) == 0) continue;
            where = "row \"" + name + "\"";
            const auto it = d.extras.find(one.get<std::string>());
            if (it == d.extras.end()) throw std::runtime_error("unknown extra " + one.dump());
            // A row is a second name for the same obstacles; its entry in `rows` makes Place lay
            // them in every gap.
            if (!d.extras.emplace(name, it->second).second) throw std::runtime_error("the name of another extra");
            d.rows.insert(name);
        }
        const json curve = j.value("curve", json::object());
        int n = 0;
        for (const json& l : j.at("levels")) {
            where = "level " + std::to_string(++n);
            d.levels.push_back(ReadLevel(l, d, curve, n));
        }
    } catch (const std::exception& e) {
        // The message reads, for example, file: level 3: unknown palette "x".
        throw std::runtime_error(file + ": " + where + ": " + e.what());
    }
    return d;
}
