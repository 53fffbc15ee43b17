#!/usr/bin/env python3
"""Writes the hero's skins: one prefab per skin (assets/prefabs/skins/ID.json)
and its meshes (assets/meshes/skins/ID_*.json).

Every skin has the same body as the first one (the meshes hero_*.json), in
its own colours, with its own wing outline, a headpiece and, for the later
ones, an extra effect. The pieces of a prefab are named after the bones of the
hero's rig they go on (see src/skins/Skin.h). Edit the table below and run
this again; the files are its output. The pictures for the unlock panel come
from tools/make_skin_pictures (they are drawn from these models).
"""
import math
import os
import sys

from asset_files import write_json

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

SKIN_TONE = "#F5C8A0"

# The wing hangs from the arm (along -x, hand at -0.55) down towards the hip.
SHOULDER = (0.0, -0.02)
HAND = (-0.56, -0.02)
HIP = (-0.1, -0.62)


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def outward(a, b):
    """The unit normal of the edge a→b pointing away from the wing (away from the shoulder)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = (-dy, dx)
    length = math.hypot(*n)
    n = (n[0] / length, n[1] / length)
    mid = lerp(a, b, 0.5)
    if (mid[0] - SHOULDER[0]) * n[0] + (mid[1] - SHOULDER[1]) * n[1] < 0:
        n = (-n[0], -n[1])
    return n


def strip(a, b, width):
    """A thin quad along a→b (ribs, veins, glowing edges)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    return [[a[0] + nx, a[1] + ny], [b[0] + nx, b[1] + ny], [b[0] - nx, b[1] - ny], [a[0] - nx, a[1] - ny]]


def r3(p):
    return [round(p[0], 4), round(p[1], 4)]


def ext(outline, color, depth=0.025, z=-0.02):
    return {"shape": "extrude", "outline": [r3(p) for p in outline], "depth": depth,
            "position": [0, 0, z], "color": color}


# Wing outlines: lists of mesh parts in the arm's space.

def wing_classic(c):
    return [ext([SHOULDER, HAND, HIP], c["wing"]),
            ext([HAND, (-0.5, -0.12), (-0.08, -0.6), HIP], c["wing2"], depth=0.03)]


def wing_icicle(c):
    hand, hip = (-0.62, -0.02), (-0.1, -0.68)
    n = outward(hand, hip)
    teeth = 5
    edge = []
    for i in range(teeth):
        a = lerp(hand, hip, i / teeth)
        tip = lerp(hand, hip, (i + 0.5) / teeth)
        edge += [a, (tip[0] + n[0] * 0.13, tip[1] + n[1] * 0.13)]
    outline = [SHOULDER] + edge + [hip]
    return [ext(outline, c["wing"]),
            ext(strip((-0.04, -0.06), (-0.52, -0.06), 0.03), c["wing2"], depth=0.035)]


def wing_leaf(c):
    # A leaf pointed past the hand, its edge bulging out between hand and hip.
    tip, hip = (-0.74, 0.02), (-0.08, -0.64)
    ctrl = (-0.7, -0.72)
    edge = []
    for i in range(1, 9):
        t = i / 9
        a = lerp(tip, ctrl, t)
        b = lerp(ctrl, hip, t)
        edge.append(lerp(a, b, t))
    outline = [SHOULDER, (-0.4, 0.05), tip] + edge + [hip]
    parts = [ext(outline, c["wing"])]
    parts.append(ext(strip((-0.02, -0.05), (-0.7, -0.01), 0.025), c["wing2"], depth=0.035))
    for t in (0.3, 0.55, 0.8):
        a = lerp((-0.02, -0.05), (-0.7, -0.01), t)
        parts.append(ext(strip(a, (a[0] + 0.12, a[1] - 0.28), 0.018), c["wing2"], depth=0.035))
    return parts


def wing_bat(c):
    # Three scallops between four finger points; ribs run to each point.
    fingers = [(-0.62, -0.04), (-0.6, -0.4), (-0.4, -0.62), (-0.1, -0.68)]
    outline = [SHOULDER]
    for a, b in zip(fingers, fingers[1:]):
        outline.append(a)
        n = outward(a, b)
        for t in (0.3, 0.5, 0.7):
            p = lerp(a, b, t)
            dip = 0.12 * math.sin(t * math.pi)
            outline.append((p[0] - n[0] * dip, p[1] - n[1] * dip))
    outline.append(fingers[-1])
    parts = [ext(outline, c["wing"])]
    for f in fingers[1:3]:
        parts.append(ext(strip((-0.5, -0.03), f, 0.025), c["wing2"], depth=0.035))
    parts.append(ext(strip((-0.02, -0.03), (-0.64, -0.03), 0.03), c["wing2"], depth=0.035))
    return parts


def ellipse(cx, cy, rx, ry, tilt, n=14):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        ct, st = math.cos(tilt), math.sin(tilt)
        pts.append((cx + x * ct - y * st, cy + x * st + y * ct))
    # Clockwise like the other outlines (seen from behind).
    return list(reversed(pts))


def wing_bee(c):
    # Two round wings: a big one above the arm and a smaller one below.
    upper = ellipse(-0.34, 0.2, 0.3, 0.17, math.radians(25))
    lower = ellipse(-0.28, -0.26, 0.22, 0.13, math.radians(-35))
    return [ext(upper, c["wing"]), ext(lower, c["wing"]),
            ext(strip((-0.08, 0.04), (-0.58, 0.34), 0.02), c["wing2"], depth=0.035),
            ext(strip((-0.08, -0.06), (-0.46, -0.36), 0.02), c["wing2"], depth=0.035)]


def wing_feathers(c):
    # A base like the first skin's, and long feathers fanning out past the hand.
    parts = [ext([SHOULDER, HAND, HIP], c["wing"])]
    colours = [c["wing2"], c["wing3"], c["wing2"], c["wing3"], c["wing2"]]
    for i in range(5):
        t = i / 4
        root = lerp((-0.5, -0.04), (-0.14, -0.52), t)
        ang = math.radians(185 + 55 * t)
        length = 0.5 - 0.12 * t
        tip = (root[0] + math.cos(ang) * length, root[1] + math.sin(ang) * length)
        side = (-math.sin(ang) * 0.07, math.cos(ang) * 0.07)
        mid = lerp(root, tip, 0.55)
        feather = [root, (mid[0] + side[0], mid[1] + side[1]), tip, (mid[0] - side[0], mid[1] - side[1])]
        parts.append(ext(feather, colours[i], depth=0.03 + 0.002 * i))
    return parts


def wing_jet(c):
    # An angular delta wing with a glowing leading and trailing edge.
    outline = [SHOULDER, (-0.74, 0.1), (-0.66, -0.1), (-0.3, -0.42), (-0.08, -0.66)]
    parts = [ext(outline, c["wing"])]
    parts.append(ext(strip((-0.02, 0.0), (-0.74, 0.1), 0.035), c["wing2"], depth=0.035))
    parts.append(ext(strip((-0.66, -0.1), (-0.08, -0.66), 0.035), c["wing2"], depth=0.035))
    return parts


WINGS = {"classic": wing_classic, "icicle": wing_icicle, "leaf": wing_leaf, "bat": wing_bat,
         "bee": wing_bee, "feathers": wing_feathers, "jet": wing_jet}


# Headpieces: parts in the head's space (the helmet's top at about y 0.34).

def head_none(c):
    return []


def head_ice_crown(c):
    return [{"shape": "gem", "radius": r, "position": [x, 0.34 + r * 0.6, z], "rotation": [rx, 0, rz], "color": c["extra"]}
            for x, z, r, rx, rz in ((0, -0.02, 0.07, 0, 0), (-0.09, 0.0, 0.05, 0, 25), (0.09, 0.0, 0.05, 0, -25))]


def head_sprout(c):
    leaf = [[0, 0], [-0.05, 0.08], [0, 0.2], [0.05, 0.08]]
    return [{"shape": "extrude", "outline": leaf, "depth": 0.02, "position": [0, 0.32, -0.02], "rotation": [0, 0, a],
             "color": c["extra"]} for a in (-35, 35)]


def head_antennae(c):
    parts = []
    for s in (-1, 1):
        parts.append({"shape": "cylinder", "radius": 0.012, "height": 0.22, "segments": 5,
                      "position": [s * 0.08, 0.42, 0.02], "rotation": [-15, 0, -s * 25], "color": c["extra"]})
        parts.append({"shape": "sphere", "radius": 0.035, "subdivisions": 1,
                      "position": [s * 0.125, 0.52, 0.05], "color": c["extra"]})
    return parts


def head_ears(c):
    ear = [[-0.05, 0], [0, 0.2], [0.05, 0]]
    return [{"shape": "extrude", "outline": ear, "depth": 0.03, "position": [s * 0.1, 0.3, -0.02],
             "rotation": [0, 0, -s * 20], "color": c["extra"]} for s in (-1, 1)]


def head_crest(c):
    flame = [[0.12, 0], [0.08, 0.12], [0.02, 0.08], [-0.04, 0.2], [-0.08, 0.1], [-0.16, 0.16], [-0.18, 0]]
    return [{"shape": "extrude", "outline": flame, "depth": 0.035, "position": [0.0175, 0.3, 0], "rotation": [0, 90, 0],
             "color": c["extra"]}]


HEADS = {"none": head_none, "ice_crown": head_ice_crown, "sprout": head_sprout, "antennae": head_antennae,
         "ears": head_ears, "crest": head_crest}


def body_mesh(c, bands):
    parts = [
        {"shape": "box", "size": [0.36, 0.22, 0.22], "position": [0, 0.02, 0], "color": c["hips"]},
        {"shape": "cylinder", "radius": 0.2, "radiusTop": 0.24, "height": 0.46, "segments": 8,
         "position": [0, 0.33, 0], "scale": [1, 1, 0.75], "color": c["suit"]},
        {"shape": "box", "size": [0.3, 0.08, 0.05], "position": [0, 0.4, 0.19], "color": c["stripe"]},
        {"shape": "box", "size": [0.34, 0.3, 0.12], "position": [0, 0.36, -0.2], "color": c["pack"]},
        {"shape": "box", "size": [0.26, 0.05, 0.02], "position": [0, 0.42, -0.265], "color": c["pack2"]},
        {"shape": "box", "size": [0.26, 0.05, 0.02], "position": [0, 0.3, -0.265], "color": c["pack2"]},
        {"shape": "cylinder", "radius": 0.07, "height": 0.1, "segments": 6, "position": [0, 0.6, 0], "color": SKIN_TONE},
    ]
    for y in bands:
        parts.append({"shape": "cylinder", "radius": 0.205 + (y - 0.1) * 0.09, "height": 0.07, "segments": 8,
                      "position": [0, y, 0], "scale": [1, 1, 0.78], "color": c["stripe"]})
    return {"parts": parts}


def head_mesh(c, extra):
    parts = [
        {"shape": "sphere", "radius": 0.16, "subdivisions": 1, "position": [0, 0.15, 0], "color": SKIN_TONE},
        {"shape": "dome", "radius": 0.185, "angle": 95, "segments": 10, "rings": 3, "position": [0, 0.16, -0.01],
         "color": c["helmet"], "color2": c["helmet2"]},
        {"shape": "box", "size": [0.3, 0.07, 0.06], "position": [0, 0.19, 0.14], "color": c["band"]},
        {"shape": "box", "size": [0.09, 0.05, 0.02], "position": [-0.065, 0.19, 0.175], "color": c["lens"]},
        {"shape": "box", "size": [0.09, 0.05, 0.02], "position": [0.065, 0.19, 0.175], "color": c["lens"]},
    ]
    return {"parts": parts + extra}


def arm_mesh(c):
    return {"parts": [
        {"shape": "cylinder", "radius": 0.06, "radiusTop": 0.05, "height": 0.52, "segments": 6,
         "position": [-0.26, 0, 0], "rotation": [0, 0, 90], "color": c["suit"]},
        {"shape": "sphere", "radius": 0.065, "subdivisions": 1, "position": [-0.55, 0, 0], "color": c["glove"]},
    ]}


def thigh_mesh(c):
    return {"parts": [
        {"shape": "cylinder", "radius": 0.08, "radiusTop": 0.075, "height": 0.34, "segments": 6,
         "position": [0, -0.165, 0], "color": c["hips"]},
        {"shape": "extrude", "outline": [[0.02, -0.05], [0.02, -0.33], [0.07, -0.33]], "depth": 0.02,
         "position": [0, 0, -0.02], "rotation": [0, 90, 0], "color": c["fin"]},
    ]}


def shin_mesh(c):
    return {"parts": [
        {"shape": "cylinder", "radius": 0.085, "radiusTop": 0.08, "height": 0.34, "segments": 6,
         "position": [0, -0.165, 0], "color": c["hips"]},
        {"shape": "box", "size": [0.14, 0.12, 0.24], "position": [0, -0.37, 0.04], "color": c["boot"]},
        {"shape": "extrude", "outline": [[0.02, 0.0], [0.02, -0.27], [0.1, -0.17], [0.07, 0.0]], "depth": 0.02,
         "position": [0, 0, -0.02], "rotation": [0, 90, 0], "color": c["fin"]},
    ]}


def renderer(material):
    r = {"type": "MeshRenderer"}
    if material:
        r["m_material"] = material
    return r


def piece(name, mesh, active, material=None, children=None):
    n = {"name": name, "components": [{"type": "MeshFilter", "m_mesh": mesh}, renderer(material)]}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def mirrored(mesh_file):
    return {"parts": [{"mesh": mesh_file, "scale": [-1, 1, 1]}]}


def glow_material(glow, alpha=1.0):
    m = {}
    if glow:
        m["floats"] = {"_Glow": glow}
    if alpha < 1.0:
        m["colors"] = {"_Color": [1, 1, 1, alpha]}
    return m or None


def particles(fx):
    return {"name": "Fx", "position": [0, 0.35, -0.05], "components": [dict({
        "type": "ParticleEmitter", "m_looping": True, "m_playOnAwake": True, "m_worldSpace": True,
        "m_shapeAngle": 180, "m_shapeRadius": 0.3, "m_maxParticles": 96}, **fx)]}


# The catalogue's looks. Colours: suit and hips (legs), chest stripe, backpack
# and its straps, helmet and its stripes, goggle band and lenses, gloves,
# wing, wing edge (and a third feather colour), leg fins, boots, headpiece.
SKINS = [
    dict(id="classic", name="Classic", meshes="hero", wing="classic", head="none"),
    dict(id="frost", name="Frost", wing="icicle", head="ice_crown", bands=[],
         colors=dict(suit="#EAF6FF", hips="#9CC9EA", stripe="#29B6F6", pack="#29B6F6", pack2="#E1F5FE",
                     helmet="#FFFFFF", helmet2="#B3E5FC", band="#1A3C5E", lens="#00E5FF", glove="#29B6F6",
                     wing="#8FE3FF", wing2="#FFFFFF", fin="#8FE3FF", boot="#1A3C5E", extra="#B3F0FF"),
         trail=("#7DF3FF", "#FFFFFF")),
    dict(id="leaf", name="Leaf", wing="leaf", head="sprout", bands=[],
         colors=dict(suit="#43A047", hips="#2E7D32", stripe="#C6FF00", pack="#8D6E63", pack2="#C6FF00",
                     helmet="#6D4C41", helmet2="#A1887F", band="#1B1B1B", lens="#FFEB3B", glove="#C6FF00",
                     wing="#7CC242", wing2="#DCEDC8", fin="#7CC242", boot="#5D4037", extra="#76FF03"),
         trail=("#B2FF59", "#FFFF8D")),
    dict(id="bee", name="Bumblebee", wing="bee", head="antennae", bands=[0.2, 0.36, 0.5],
         colors=dict(suit="#FFC400", hips="#212121", stripe="#212121", pack="#212121", pack2="#FFC400",
                     helmet="#FFC400", helmet2="#212121", band="#212121", lens="#40C4FF", glove="#212121",
                     wing="#E3F2FD", wing2="#90CAF9", fin="#FFC400", boot="#212121", extra="#212121"),
         wing_material=glow_material(0.25, 0.75), trail=("#FFE57F", "#FFF9C4")),
    dict(id="bat", name="Night Bat", wing="bat", head="ears", bands=[],
         colors=dict(suit="#3A3F58", hips="#23263A", stripe="#B388FF", pack="#4A148C", pack2="#B388FF",
                     helmet="#311B92", helmet2="#4527A0", band="#000000", lens="#FF1744", glove="#7C4DFF",
                     wing="#4A148C", wing2="#9575CD", fin="#7C4DFF", boot="#000000", extra="#311B92"),
         trail=("#B388FF", "#6200EA"),
         fx=dict(m_rateOverTime=30, m_startLifetime=0.9, m_startSpeed=[0.2, 0.8], m_startSize=[0.08, 0.2],
                 m_startColor="#B388FF", m_startColor2="#7C4DFF", m_sizeOverLife=[1, 0.2], m_drag=1.5,
                 m_colorOverLife=[{"t": 0, "color": [1, 1, 1, 0.9]}, {"t": 1, "color": [1, 1, 1, 0]}])),
    dict(id="phoenix", name="Phoenix", wing="feathers", head="crest", bands=[],
         colors=dict(suit="#FF6D00", hips="#BF360C", stripe="#FFEA00", pack="#FFD600", pack2="#D50000",
                     helmet="#D50000", helmet2="#FF6D00", band="#3E2723", lens="#FFEA00", glove="#FFEA00",
                     wing="#FF9100", wing2="#FFD600", wing3="#FF3D00", fin="#FF9100", boot="#3E2723",
                     extra="#FFC400"),
         wing_material=glow_material(0.35), trail=("#FFAB00", "#FF1744"),
         fx=dict(m_rateOverTime=55, m_startLifetime=0.7, m_startSpeed=[0.3, 1.2], m_startSize=[0.06, 0.16],
                 m_startColor="#FFEA00", m_startColor2="#FF6D00", m_gravity=[0, 3, 0], m_sizeOverLife=[1, 0.1],
                 m_colorOverLife=[{"t": 0, "color": [1, 1, 1, 1]}, {"t": 1, "color": [1, 0.3, 0.1, 0]}])),
    dict(id="neon", name="Neon", wing="jet", head="none", bands=[0.44], halo=True,
         colors=dict(suit="#1A1A2E", hips="#0F0F1F", stripe="#00E5FF", pack="#16213E", pack2="#00E5FF",
                     helmet="#0F0F1F", helmet2="#E040FB", band="#00E5FF", lens="#E040FB", glove="#00E5FF",
                     wing="#E040FB", wing2="#00E5FF", fin="#00E5FF", boot="#0F0F1F", extra="#00E5FF"),
         wing_material=glow_material(0.7), trail=("#00E5FF", "#E040FB"),
         fx=dict(m_rateOverTime=40, m_startLifetime=0.8, m_startSpeed=[0.2, 1.0], m_startSize=[0.05, 0.12],
                 m_startColor="#00E5FF", m_startColor2="#E040FB", m_spin=360, m_square=True,
                 m_sizeOverLife=[1, 0.3],
                 m_colorOverLife=[{"t": 0, "color": [1, 1, 1, 1]}, {"t": 1, "color": [1, 1, 1, 0]}])),
]


def write(rel, data):
    write_json(ROOT, rel, data)


def make_skin(s, worn):
    sid = s["id"]
    if s.get("meshes") == "hero":
        m = dict(body="meshes/hero_body.json", head="meshes/hero_head.json", arm_l="meshes/hero_arm_left.json",
                 arm_r="meshes/hero_arm_right.json", thigh="meshes/hero_thigh.json", shin="meshes/hero_shin.json")
        wing_l = wing_r = None
        trail = ("#FFFFFF", "#FFFFFF")
    else:
        c = s["colors"]
        base = f"meshes/skins/{sid}_"
        write(base + "body.json", dict({"// about": f"the {s['name']} skin's torso (tools/make_skins.py)"},
                                            **body_mesh(c, s.get("bands", []))))
        write(base + "head.json", dict({"// about": f"the {s['name']} skin's head"},
                                            **head_mesh(c, HEADS[s["head"]](c))))
        write(base + "arm.json", dict({"// about": f"the {s['name']} skin's left arm; the right one mirrors it"},
                                           **arm_mesh(c)))
        write(base + "wing.json", {"// about": f"the {s['name']} skin's left wing, in the arm's space",
                                        "parts": WINGS[s["wing"]](c)})
        write(base + "thigh.json", dict({"// about": f"the {s['name']} skin's thigh"}, **thigh_mesh(c)))
        write(base + "shin.json", dict({"// about": f"the {s['name']} skin's shin and boot"}, **shin_mesh(c)))
        m = dict(body=base + "body.json", head=base + "head.json", arm_l=base + "arm.json",
                 arm_r=mirrored(base + "arm.json"), thigh=base + "thigh.json", shin=base + "shin.json")
        wing_l, wing_r = base + "wing.json", mirrored(base + "wing.json")
        trail = s["trail"]

    def arm(name, mesh, wing):
        kids = None
        if wing:
            kids = [piece("Wing", wing, True, s.get("wing_material"))]
        return piece(name, mesh, worn, children=kids)

    body_kids = []
    if s.get("fx"):
        body_kids.append(particles(s["fx"]))
    head_kids = []
    if s.get("halo"):
        head_kids.append(piece("Halo", {"parts": [{"shape": "torus", "radius": 0.16, "tube": 0.025, "segments": 18,
                                                   "sides": 5, "rotation": [90, 0, 0], "color": s["colors"]["extra"]}]},
                               True, glow_material(0.9)))
        head_kids[-1]["position"] = [0, 0.46, -0.02]
    pieces = [
        piece("Body", m["body"], worn, children=body_kids or None),
        piece("Head", m["head"], worn, children=head_kids or None),
        arm("ArmL", m["arm_l"], wing_l),
        arm("ArmR", m["arm_r"], wing_r),
        piece("LegL", m["thigh"], worn),
        piece("ShinL", m["shin"], worn),
        piece("LegR", m["thigh"], worn),
        piece("ShinR", m["shin"], worn),
    ]
    skin = {"type": "Skin", "m_mesh": ".", "m_UiSkin": f"sprites/skins/{sid}.png",
            "m_trailColor": trail[0], "m_trailEndColor": trail[1]}
    if s.get("fx"):
        skin["m_AdditionalEffect"] = "Body/Fx"
    write(f"prefabs/skins/{sid}.json", {
        "// about": f"the {s['name']} skin: pieces named after the hero's bones they go on (tools/make_skins.py)",
        "root": {"name": s["name"].replace(" ", ""), "components": [skin], "children": pieces}})


def main():
    # With --out DIR the files go under DIR (the same paths), to compare.
    global ROOT
    if "--out" in sys.argv:
        ROOT = sys.argv[sys.argv.index("--out") + 1]
    for i, s in enumerate(SKINS):
        make_skin(s, worn=(i == 0))
    print("wrote", len(SKINS), "skins")


if __name__ == "__main__":
    main()
