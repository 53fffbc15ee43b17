#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

// The table the stages are made from (tools/stages/levels.json): palettes,
// ground pieces, ring patterns, and for each level its palette, its knobs
// and the sections of each of its stages (which may turn a knob of their own).
struct Palette {
    std::string sky[3];  // bottom, middle, top of the screen
    std::string ground, groundHigh, steep;
    int trees = 0, rocks = 0;  // scenery along the valley sides, per 100 units
    std::string music;         // the loop of its family of palettes (assets/sounds/, tools/make_sounds)
};

// A stretch of ground as long as its section: how it falls, what it does on the way.
struct GroundPiece {
    std::string kind;      // slope, hill, valley, cliff, step, canyon
    float drop = 0.0f;     // how much lower it ends than it starts
    float rise = 0.0f;     // hill top or step height
    float depth = 0.0f;    // valley dip
    float at = 0.5f;       // where along the section a cliff or step stands (0..1)
    float edge = 5.0f;     // how long a cliff or step is
    float floor = 0.0f;    // canyon: half-width of its floor
    float walls = 0.0f;    // canyon: height of its sides
};

// Rings by their height over the ground, one every `spacing` units.
struct RingPattern {
    std::vector<float> heights;
    float spacing = 16.0f;
};

struct Section {
    std::string ground;  // a GroundPiece
    std::string rings;   // a RingPattern
    std::string extra;   // "", trail or arc (crystals), or one of the obstacles' extras
};

// A kind of obstacle the sections may ask for (the table's "obstacles"), laid
// in the middle of a gap between two rings, as its `place` says:
//   on     at the flight's height, turned at random by up to `turn` degrees about y
//   stack  a column of `size`-tall copies of its prefab from the ground up to the flight
//   over   over the flight by the knob archGap, all the way from `before` ahead of it to `after` past it
//   under  under the flight by the knob slabGap, where the ground below its footprint
//          (`halfWidth` by `halfLength`) leaves it `depth` + `travel` + `clearance` of room
// Each becomes a node named `label` and its number, in the group `group`.
struct Obstacle {
    std::string name;
    std::string place;
    std::string prefab;
    std::string label;
    std::string pieceLabel;  // stack: its copies' names
    std::string group = "Obstacles";
    bool keepsCrystals = false;  // the gap still gets its crystals
    float turn = 0.0f;
    float size = 0.0f;
    float before = 0.0f, after = 0.0f;
    float depth = 0.0f, travel = 0.0f, clearance = 0.0f, halfWidth = 0.0f, halfLength = 0.0f;
    // The node of the prefab that shows the stage palette's own mesh, and
    // the folder of those meshes (one a palette, named after it); "": none.
    std::string paletteMeshNode, paletteMeshFolder;
    // over: how high its rock reaches over the opening; stretched upward where
    // a climb could carry the hero over it (the table's climbReach).
    float span = 0.0f;
};

// What makes a stage harder or easier: its level's, unless the stage says.
struct Knobs {
    float ringScale = 2.4f;  // the ring prefab's own scale is 2.4
    float amplitude = 1.0f;  // ring heights spread around `middle` by this factor
    float spacing = 1.0f;    // ring spacing factor
    float steepness = 1.0f;  // ground drops, rises and dips by this factor
    float archGap = 7.0f;    // an arch's opening over the flight
    float slabGap = 2.6f;    // a moving slab's top under the flight, at its highest
    // How steeply rings may follow one another, down and up, in height per unit along z.
    float maxFall = 10.0f;
    float maxRise = 10.0f;
    // Rings before the first section, this far from the start, where a hero
    // that is never touched glides: a first flight that needs no touch yet.
    std::vector<float> glideRings;
    float takeoffDrop = 4.0f;  // how far the ground falls under the first glide
    // One dial over the rest, set by tuning the stage with the model of people:
    // above 0 bigger rings, smaller swings, gentler ground, wider arches and
    // slab gaps; below 0 the other way.
    float ease = 0.0f;
};

struct StageDesign {
    std::vector<Section> sections;
    Knobs knobs;
};

struct LevelDesign {
    std::string palette;
    unsigned seed = 1;
    std::vector<StageDesign> stages;
};

struct Design {
    float startHeight = 16.0f;  // the start over the ground below it: under the climb ceiling
    float takeoff = 30.0f;      // ground after the start before the first section
    float runIn = 30.0f;        // ground after the last section before the finish
    float beyond = 260.0f;      // ground past the finish
    float middle = 10.0f;       // the height the amplitude spreads rings around
    float valleyFloor = 16.0f;  // the open valley: floor half-width and side height
    float valleySides = 28.0f;
    float climbReach = 40.0f;   // the highest over the ground a climb and the glide up after it carry the hero
    std::map<std::string, Palette> palettes;
    std::map<std::string, GroundPiece> ground;
    std::map<std::string, RingPattern> rings;
    std::vector<Obstacle> obstacles;  // in the order the stage files list them
    // A section's extra by name: the obstacles it lays (each obstacle is an
    // extra of its own; "combine" names several at one place).
    std::map<std::string, std::vector<int>> extras;
    // Extras laid in every gap of their section instead of its middle one (the table's "rows").
    std::set<std::string> rows;
    std::vector<LevelDesign> levels;
};

// Reads the table; a mistake throws std::runtime_error naming the file and the entry.
Design LoadDesign(const std::string& file);
