#!/usr/bin/env python3
"""Writes the stage props' models (assets/meshes/) from the game's palettes:

- a rock arch for each palette of tools/stages/levels.json (meshes/arches/),
  in layers of rough, bevelled rock of the palette's cliff colour under a cap
  of its ground, and the arch prefab (prefabs/pieces/rock_arch.json);
- the crystal crate (meshes/crate.json): planks with gaps, a split plank and
  the crystal showing through it, so it reads as something to smash;
- the finish boxes (meshes/finish_box_x1.json, _x3, _x5): their pads carry
  the multiplier in big letters that read from the landing camera;
- the finish gate (meshes/finish_arch.json): striped posts with chequered
  flags flying outwards, nothing over the flight.

The same every run. Edit the tables below and run this again; the files are
its output (make_props.py --out DIR writes them elsewhere, to compare).
"""
import json
import math
import os
import random
import sys
import zlib

from asset_files import write_json

HERE = os.path.dirname(os.path.abspath(__file__))
# Written into the assets, or with --out DIR into that folder (the same paths under it).
ASSETS = sys.argv[sys.argv.index("--out") + 1] if "--out" in sys.argv else os.path.join(HERE, "..", "assets")
INK = "#27325A"


def r2(v):
    return round(v, 3)


def hex_rgb(h):
    h = h.lstrip("#")
    return [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]


def rgb_hex(c):
    return "#" + "".join("%02X" % max(0, min(255, round(v * 255))) for v in c)


def shade(h, k):
    return rgb_hex([v * k for v in hex_rgb(h)])


def mix(a, b, t):
    ca, cb = hex_rgb(a), hex_rgb(b)
    return rgb_hex([x + (y - x) * t for x, y in zip(ca, cb)])


def write(rel, data):
    write_json(ASSETS, rel, data)


def extrude(outline, depth, color, z=0.0, bevel=0.0, variation=0.0, seed=1):
    part = {"shape": "extrude", "outline": [[r2(x), r2(y)] for x, y in outline], "depth": r2(depth), "color": color}
    if bevel:
        part["bevel"] = r2(bevel)
    if variation:
        part["variation"] = variation
        part["seed"] = seed
    if z:
        part["position"] = [0, 0, r2(z)]
    return part


# ---------------------------------------------------------------- rock arch

def rough(points, seed, amount, step=1.6, keep_out=None):
    """The closed outline cut into pieces of about `step` and each corner
    moved along its normal by up to `amount`. Corners for which `keep_out`
    is true only move into the rock (inwards), so an opening never shrinks."""
    rnd = random.Random(seed)
    dense = []
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        n = max(1, int(math.dist(a, b) / step))
        for k in range(n):
            t = k / n
            dense.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, k == 0))
    area = sum(dense[i][0] * dense[(i + 1) % len(dense)][1] - dense[(i + 1) % len(dense)][0] * dense[i][1] for i in range(len(dense)))
    turn = 1.0 if area > 0 else -1.0  # counter-clockwise: the inside is on the left
    out = []
    for i, (x, y, corner) in enumerate(dense):
        px, py, _ = dense[i - 1]
        nx, ny, _ = dense[(i + 1) % len(dense)]
        ex, ey = nx - px, ny - py
        length = math.hypot(ex, ey) or 1.0
        ix, iy = -ey / length * turn, ex / length * turn  # towards the inside
        j = rnd.uniform(-amount, amount)
        if corner:
            j *= 0.4  # the outline's own corners stay near where they are
        if keep_out and keep_out(x, y):
            j = abs(j)
        out.append((x + ix * j, y + iy * j))
    return out


# The arch in its own units: the opening's top is at (0, 0), over the flight;
# the span reaches 16 higher, the pillars stand 7 wide beside an opening 26
# wide and go 30 down into the valley's sides.
INNER = [(-13, -30), (-13, -6), (-11, -2.5), (-7, -0.6), (0, 0), (7, -0.6), (11, -2.5), (13, -6), (13, -30)]
OUTER_TOP = [(20, 6), (14, 12), (6, 15), (0, 16), (-6, 15), (-14, 12), (-20, 6)]


def inner_x(y, side):
    """Where the opening's edge is at height y, on the left (-1) or right (1)."""
    pts = INNER[:5] if side < 0 else INNER[4:]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if min(y0, y1) <= y <= max(y0, y1) and y0 != y1:
            return x0 + (x1 - x0) * (y - y0) / (y1 - y0)
    return 13.0 * side


def outer_x(y):
    """Half the width of the arch's outside at height y (above 6 the top curves in)."""
    if y <= 6:
        return 20.0
    for (x0, y0), (x1, y1) in zip(OUTER_TOP[:4], OUTER_TOP[1:4]):
        if y0 <= y <= y1:
            return x0 + (x1 - x0) * (y - y0) / (y1 - y0)
    return 0.0


def in_opening(x, y):
    """A point on the opening's edge (with a little room)."""
    return y < 0.5 and abs(x) < 13.6


def arch_layers():
    """The arch as layers of rock, bottom up: (outline, depth, z, tone)."""
    layers = []
    # The pillars: three layers each, each a little wider or narrower.
    for side in (-1, 1):
        cuts = [(-30, -19, 0.3, 4.4), (-19.3, -11, -0.4, 3.9), (-11.3, -4, 0.2, 4.3)]
        for n, (y0, y1, grow, depth) in enumerate(cuts):
            inner_top = inner_x(y1, side)
            xo = side * (20 + grow)
            pts = [(side * 13, y0), (side * 13, min(y1, -6)), (inner_top, y1), (xo, y1), (xo, y0)]
            if y1 <= -6:
                pts = [(side * 13, y0), (side * 13, y1), (xo, y1), (xo, y0)]
            if side > 0:
                pts.reverse()
            layers.append((pts, depth, 0.12 * side * (n - 1), 0.86 + 0.04 * n))
    # Over the opening: the haunches, an upside-down U round the opening's top.
    haunch = [(-20.3, -4.3), (-12.3, -4.3)] + [p for p in INNER[2:-2]] + [(12.3, -4.3), (20.3, -4.3), (20.3, 5.2), (-20.3, 5.2)]
    layers.append((haunch, 4.0, 0.0, 1.0))
    # The span's upper layers, following the outside's curve.
    upper = [(-20, 4.9), (20, 4.9), (20, 6), (outer_x(11), 11), (-outer_x(11), 11), (-20, 6)]
    layers.append((upper, 4.6, -0.1, 1.06))
    top = [(-outer_x(10.7), 10.7), (outer_x(10.7), 10.7)] + OUTER_TOP[1:-1]
    layers.append((top, 4.2, 0.1, 1.1))
    return layers


def moss_cap(seed):
    """The cap of ground along the arch's top, hanging a little over its sides in tufts."""
    rnd = random.Random(seed)
    crest = [(-20.6, 6.2)] + [(x * 1.03, y + 0.45) for x, y in OUTER_TOP[::-1][1:-1]] + [(20.6, 6.2)]
    under = []
    for x, y in reversed(crest):
        under.append((x * 0.985, y - 0.9 - rnd.uniform(0.0, 0.9)))
    return crest + under


def arch_mesh(palette_name, palette, seed):
    rock = palette["steep"]
    if sum(hex_rgb(rock)) / 3 < 0.25:
        rock = mix(rock, palette["groundHigh"], 0.25)  # a night's rock still reads as rock
    cap = mix(palette["ground"], palette["groundHigh"], 0.35)
    parts = []
    for n, (outline, depth, z, tone) in enumerate(arch_layers()):
        pts = rough(outline, seed * 31 + n, 0.32, keep_out=in_opening)
        parts.append(extrude(pts, depth, shade(rock, tone), z=z, bevel=0.35, variation=0.08, seed=seed * 7 + n))
    parts.append(extrude(moss_cap(seed), 4.9, cap, bevel=0.3, variation=0.05, seed=seed))
    # A few boulders on the ledges where the layers step.
    rnd = random.Random(seed + 99)
    for n, (x, y) in enumerate([(-17.5, -3.6), (16.2, -3.4), (-18.8, -10.5), (19.0, -18.6)]):
        parts.append({"shape": "sphere", "radius": r2(rnd.uniform(0.9, 1.4)), "subdivisions": 1, "jitter": 0.25,
                      "seed": seed * 13 + n, "position": [x, y, r2(rnd.uniform(-2.3, -1.6))],
                      "scale": [1.2, 0.8, 1.0], "color": shade(rock, 0.8)})
    return {"// about": "the rock arch of the " + palette_name + " palette: layers of rough rock of its cliff colour "
                        "under a cap of its ground; the opening's top is at y = 0. Written by tools/make_props.py.",
            "parts": parts}


def arch_prefab():
    return {
        "// about": "a rock arch across the valley: the flight passes under it, its span counts as ground. Its node "
                    "is the top of the opening over the flight; the span reaches 16 higher (the stage tool stretches an "
                    "arch taller where a climb and the glide up after it could carry the hero over it), and the "
                    "pillars go 30 down into the valley sides. Its collider is a "
                    "trigger: the climb's ray looks through it to the ground. The rock's own shape keeps the camera "
                    "out (layer CameraBlock, which nothing touches). Each stage shows its palette's rock "
                    "(meshes/arches/). Written by tools/make_props.py.",
        "root": {
            "name": "RockArch",
            "tag": "Ground",
            "components": [
                {"type": "BoxCollider", "m_isTrigger": True,
                 "// m_size": "the span over the opening, where the flight could meet it",
                 "m_center": [0, 8, 0], "m_size": [26, 16, 4]},
                {"type": "Ground", "m_what": "arch"},
            ],
            "children": [
                {"name": "Rock", "layer": "CameraBlock", "components": [
                    {"type": "MeshFilter", "m_mesh": "meshes/arches/meadow.json"},
                    {"type": "MeshRenderer"},
                    {"type": "MeshCollider"},
                ]},
            ],
        },
    }


# ---------------------------------------------------------------- crate

WOOD = ["#D89A55", "#C98B49", "#E2A965"]
FRAME = "#8E5B2E"
CRYSTAL = "#2EE6D6"


def crate_mesh():
    """A 1.2 crate of planks on a dark frame; the middle plank of the front
    (-z, towards the camera) is split, and the crystal inside shows through."""
    h = 0.6
    parts = []
    # The frame: twelve edges.
    for axis in range(3):
        for a in (-1, 1):
            for b in (-1, 1):
                pos = [0.0, 0.0, 0.0]
                size = [0.15, 0.15, 0.15]
                size[axis] = 1.22
                u, v = (axis + 1) % 3, (axis + 2) % 3
                pos[u], pos[v] = a * (h - 0.06), b * (h - 0.06)
                parts.append({"shape": "box", "size": size, "position": [r2(p) for p in pos], "color": FRAME})
    # Planks: three to a face, with gaps between; faces along x and z stand, the top and bottom lie.
    plank_w, gap, thick = 0.3, 0.04, 0.06
    for face, (axis, sign) in enumerate([(2, -1), (2, 1), (0, -1), (0, 1), (1, 1), (1, -1)]):
        run = 0 if axis != 0 else 2  # the planks run across the face
        across = 1 if axis != 1 else 2
        for k in range(3):
            offset = (k - 1) * (plank_w + gap)
            color = WOOD[(face + k) % 3]
            pos = [0.0, 0.0, 0.0]
            pos[axis] = sign * (h - thick / 2 - 0.01)
            pos[across] = offset
            size = [0.0, 0.0, 0.0]
            size[axis] = thick
            size[across] = plank_w
            size[run] = 1.04
            if k == 1 and axis == 2 and sign < 0:
                # The front's middle plank is split, with splintered ends: the crystal shows through.
                for end in (-1, 1):
                    x0, x1 = end * 0.52, end * 0.22
                    outline = [(x0, -0.15), (x1 + end * 0.05, -0.15), (x1 - end * 0.04, -0.06), (x1 + end * 0.06, 0.02),
                               (x1 - end * 0.03, 0.15), (x0, 0.15)]
                    parts.append(extrude(outline, thick, color, z=pos[2]))
                continue
            parts.append({"shape": "box", "size": [r2(s) for s in size], "position": [r2(p) for p in pos], "color": color})
    # A brace across each side face.
    for sign in (-1, 1):
        parts.append({"shape": "box", "size": [0.09, 1.3, 0.05], "position": [r2(sign * 0.62), 0, 0],
                      "rotation": [45, 0, 0], "color": FRAME})
    # The crystal inside, lit from within.
    parts.append({"shape": "gem", "radius": 0.3, "table": 0.45, "crown": 0.2, "pavilion": 0.5, "facets": 6,
                  "position": [0, -0.02, 0], "rotation": [0, 30, 0], "color": CRYSTAL})
    # Dark behind it, so it stands out through the gap.
    parts.append({"shape": "box", "size": [0.9, 0.9, 0.04], "position": [0, 0, 0.45], "color": "#3B2616"})
    return {"// about": "a breakable wooden crate, 1.2 units, centred: planks with gaps, a split plank on the front "
                        "(the side the camera sees), and the crystal inside showing through. Written by tools/make_props.py.",
            "parts": parts}


# ---------------------------------------------------------------- finish boxes

# Strokes of a blocky font on a grid one unit high: (x0, y0, x1, y1) lines.
GLYPHS = {
    "x": [(0.0, 0.0, 0.5, 0.62), (0.0, 0.62, 0.5, 0.0)],
    "1": [(0.36, 0.0, 0.36, 1.0), (0.36, 1.0, 0.12, 0.82), (0.12, 0.0, 0.6, 0.0)],
    "3": [(0.05, 1.0, 0.55, 1.0), (0.55, 1.0, 0.55, 0.0), (0.15, 0.52, 0.55, 0.52), (0.05, 0.0, 0.55, 0.0)],
    "5": [(0.55, 1.0, 0.05, 1.0), (0.05, 1.0, 0.05, 0.52), (0.05, 0.52, 0.55, 0.52), (0.55, 0.52, 0.55, 0.0),
          (0.55, 0.0, 0.05, 0.0)],
}
ADVANCE = {"x": 0.72, "1": 0.75, "3": 0.75, "5": 0.75}
BOXES = {1: "#8FA3B8", 3: "#5DD39E", 5: "#FFC93C"}


def label_parts(text, height, stroke, y, color):
    """The text lying flat on y, reading from behind (+z away from the viewer, +x to the right), centred."""
    width = sum(ADVANCE[c] for c in text) - 0.15
    x = -width / 2
    parts = []
    for c in text:
        for x0, y0, x1, y1 in GLYPHS[c]:
            ax, az = (x + x0) * height, (y0 - 0.5) * height
            bx, bz = (x + x1) * height, (y1 - 0.5) * height
            length = math.hypot(bx - ax, bz - az) + stroke
            angle = math.degrees(math.atan2(bz - az, bx - ax))
            parts.append({"shape": "box", "size": [r2(length), 0.05, r2(stroke)],
                          "position": [r2((ax + bx) / 2), r2(y), r2((az + bz) / 2)],
                          "rotation": [0, r2(-angle), 0], "color": color})
        x += ADVANCE[c]
    return parts


def finish_box(multiplier):
    color = BOXES[multiplier]
    parts = [
        {"shape": "box", "size": [4, 2.4, 3.4], "position": [0, -1.56, 0], "color": color},
        {"shape": "box", "size": [4.1, 0.06, 3.5], "position": [0, -0.37, 0], "color": color},
        # A white plate under the letters, so they read on every colour.
        {"shape": "box", "size": [3.2, 0.04, 2.2], "position": [0, -0.33, 0], "color": "#FFFFFF"},
    ]
    parts += label_parts("x%d" % multiplier, 1.55, 0.3, -0.29, INK)
    return {"// about": "the x%d finish box: its column, the pad on top with its multiplier in letters that read "
                        "from the landing camera; the pad's top at y = -0.34. Written by tools/make_props.py."
                        % multiplier, "parts": parts}


# ---------------------------------------------------------------- finish gate

POST_HEIGHT = 8.0


def finish_gate():
    """Striped posts with a chequered flag flying outwards from each top.
    Nothing spans the flight: the strip the hero bursts through is the line
    (prefabs/finish.json), and the flights cross the finish anywhere from 8
    to 28 units up, which no banner over them would clear."""
    parts = []
    stripes = 8
    for side in (-1, 1):
        x = 6 * side
        for k in range(stripes):
            h = POST_HEIGHT / stripes
            parts.append({"shape": "cylinder", "radius": 0.45, "height": r2(h), "segments": 8,
                          "position": [x, r2(h * (k + 0.5)), 0], "color": "#FFFFFF" if k % 2 == 0 else "#FF4D3D"})
        parts.append({"shape": "sphere", "radius": 0.6, "subdivisions": 1, "position": [x, r2(POST_HEIGHT + 0.3), 0],
                      "color": "#FFC93C"})
        for col in range(3):
            for row in range(2):
                parts.append({"shape": "box", "size": [0.85, 0.85, 0.12],
                              "position": [r2(x + side * (0.88 + 0.85 * col)), r2(POST_HEIGHT - 0.55 - 0.85 * row), 0],
                              "color": "#1F2933" if (col + row) % 2 == 0 else "#FFFFFF"})
    return {"// about": "the finish gate, its posts 12 units apart, standing on y = 0, facing along z: striped posts "
                        "with a chequered flag flying outwards from each. Written by tools/make_props.py.", "parts": parts}


def main():
    with open(os.path.join(HERE, "stages", "levels.json")) as f:
        palettes = json.load(f)["palettes"]
    for name, palette in palettes.items():
        write("meshes/arches/%s.json" % name, arch_mesh(name, palette, zlib.crc32(name.encode()) % 1000 + 1))
    write("prefabs/pieces/rock_arch.json", arch_prefab())
    write("meshes/crate.json", crate_mesh())
    for m in BOXES:
        write("meshes/finish_box_x%d.json" % m, finish_box(m))
    write("meshes/finish_arch.json", finish_gate())


if __name__ == "__main__":
    main()
