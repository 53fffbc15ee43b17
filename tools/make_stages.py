#!/usr/bin/env python3
"""Writes the stage prefabs (assets/prefabs/stages/stageN.json).

Each stage is a valley sloping down at 14 degrees. Rings, crystals and crates
are laid along the path a sensible player flies: the hero's flight is
simulated with its values from assets/prefabs/hero.json, pressing when it gets
low over the ground and letting go once it has climbed. Edit the table below
and run this again; the stage files are its output.
"""
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
DT = 0.02
SLOPE_DEG = 14.0
TAN = math.tan(math.radians(SLOPE_DEG))
GROUND_Y0, GROUND_Z0 = 8.0, -20.0  # where the terrain strip starts
START = (30.0, 0.0)  # the start marker (y, z)
FINISH_Z = 235.0

STAGES = [
    # sky bottom/top, ground low/high, seed, press below / let go above (height over the ground)
    dict(sky=("#FFE9B8", "#7FD1FF"), ground=("#3FA65A", "#A8D86A"), seed=7, low=9.0, high=13.0),
    dict(sky=("#D7F4FF", "#5AB0FF"), ground=("#4DB36B", "#C5E37A"), seed=11, low=8.0, high=15.0),
    dict(sky=("#FFE3A3", "#FF9A8B"), ground=("#5E9E4A", "#D9C46A"), seed=23, low=10.0, high=14.0),
    dict(sky=("#FFC2E2", "#8F7BFF"), ground=("#3E8E7E", "#9BD3A8"), seed=31, low=8.5, high=16.0),
    dict(sky=("#E8FFF4", "#3FC7C0"), ground=("#58A84E", "#B8E06C"), seed=43, low=9.5, high=12.5),
    dict(sky=("#FFF1C9", "#FFB347"), ground=("#7A9E3E", "#E0C56A"), seed=59, low=9.0, high=15.0),
]


# A crystal that flies to the hero once it is this close.
MAGNET = {"type": "CrystalMagnet", "m_minDistancleToPlayer": 5.0, "m_speed": 22.0}
# The terrain's hills rise at most this far above the slope (the two hill
# amplitudes of the ground below); platforms stand this much clear of them.
HILLS = 1.6 + 0.6
CLEARANCE = 1.0


def ground_y(z):
    return GROUND_Y0 - (z - GROUND_Z0) * TAN


def hero_values():
    defaults = dict(sf=(6.0, 16.0), down=3.0, up=18.0, speedUp=3.0, minV=8.0, maxH=18.0)
    path = os.path.join(ROOT, "prefabs", "hero.json")
    if not os.path.exists(path):
        return defaults
    found = {}

    def walk(node):
        for c in node.get("components", []):
            if c.get("type") == "Hero":
                found["sf"] = tuple(c.get("m_startForce", [0, 6, 16])[1:3])
                found["up"] = c.get("moveUp", [0, 18, 0])[1]
                found["speedUp"] = c.get("m_speedUp", 3.0)
                found["minV"] = c.get("m_minVelocityToDive", 8.0)
                found["maxH"] = c.get("m_maxHieghtToGround", 18.0)
            if c.get("type") == "HeroMoveForward":
                found["down"] = c.get("m_forceDown", 3.0)
        for ch in node.get("children", []):
            walk(ch)

    walk(json.load(open(path))["root"])
    defaults.update(found)
    return defaults


def slerp(a, b, t):
    t = max(0.0, min(1.0, t))
    la, lb = math.hypot(*a), math.hypot(*b)
    if la < 1e-6 or lb < 1e-6:
        return tuple(a[i] + (b[i] - a[i]) * t for i in range(2))
    aa, ab = math.atan2(a[0], a[1]), math.atan2(b[0], b[1])
    d = (ab - aa + math.pi) % (2 * math.pi) - math.pi
    ang, length = aa + d * t, la + (lb - la) * t
    return (length * math.sin(ang), length * math.cos(ang))


def fly(v, low, high, until_z):
    """The hero's path (y, z) over the stage, pressing below `low` and letting go above `high`."""
    y, z = START
    vy = vz = 0.0
    gravity = dive = pressed = False
    t, windup, impulse = 0.0, 0.0, True
    path = []
    while z < until_z and t < 60:
        t += DT
        h = y - ground_y(z)
        if t > 0.8:
            if not pressed and h < low:
                pressed = True
            elif pressed and h > high:
                pressed = False
        if windup < 0.35 - 1e-9:
            windup += DT
        else:
            if impulse:
                vy, vz, impulse = vy + v["sf"][0], vz + v["sf"][1], False
            if pressed and t >= 0.7:
                if h > v["maxH"]:
                    dive = True
                if dive:
                    gravity = True
                    vy -= v["down"] * DT
                else:
                    if math.hypot(vy, vz) < v["minV"] and t >= 2.0:
                        dive = True
                    vy, vz = slerp((vy, vz), (v["up"], 0.0), v["speedUp"] * DT)
                    vy, vz = max(-40, min(40, vy)), max(0, min(30, vz))
            else:
                gravity, dive = True, False
                vy -= v["down"] * DT
                vy, vz = max(-40, min(40, vy)), max(0, min(30, vz))
        if gravity:
            vy -= 9.81 * DT
        y += vy * DT
        z += vz * DT
        path.append((y, z))
    return path


def at(path, z):
    for y, pz in path:
        if pz >= z:
            return y
    return path[-1][0]


def r(x):
    return round(x, 2)


def node(name, position, prefab=None, **extra):
    n = {"name": name, "position": [r(p) for p in position]}
    if prefab:
        n["prefab"] = prefab
    n.update(extra)
    return n


def build(i, s, v):
    rnd = random.Random(s["seed"])
    path = fly(v, s["low"], s["high"], FINISH_Z + 10)
    children = []
    children.append({
        "name": "Ground", "tag": "Ground", "layer": "Ground",
        "position": [0, GROUND_Y0, GROUND_Z0], "rotation": [SLOPE_DEG, 0, 0],
        "components": [
            {"type": "MeshFilter", "m_mesh": {"parts": [{
                "shape": "terrain", "length": 300, "width": 90, "cellsX": 22, "cellsZ": 75, "seed": s["seed"],
                "hills": [{"amplitude": 1.6, "wavelength": 36}, {"amplitude": 0.6, "wavelength": 11}],
                "edgeRise": 26, "variation": 0.06, "color": s["ground"][0], "colorHigh": s["ground"][1]}]}},
            {"type": "MeshRenderer"},
            {"type": "MeshCollider"}]})
    # The cliff the hero leaps from.
    children.append(node("StartRock", (0, ground_y(0), -1), components=[
        {"type": "MeshFilter", "m_mesh": {"parts": [
            {"shape": "cylinder", "radius": 2.2, "radiusTop": 1.6, "height": START[0] - 1 - ground_y(0),
             "segments": 7, "position": [0, (START[0] - 1 - ground_y(0)) / 2, 0], "color": "#8C7B6B"},
            {"shape": "cylinder", "radius": 1.9, "height": 0.4, "segments": 7,
             "position": [0, START[0] - 1 - ground_y(0), 0], "color": "#5DAE4F"}]}},
        {"type": "MeshRenderer"}]))

    rings = []
    z = 34.0 + rnd.uniform(-2, 2)
    while z < FINISH_Z - 18:
        y = at(path, z) + rnd.uniform(-0.6, 0.6)
        rings.append(node(f"Ring{len(rings) + 1}", (0, y, z), "prefabs/ring.json"))
        z += rnd.uniform(15.5, 19.0)
    children.append({"name": "Rings", "children": rings})

    crystals = []
    ring_z = [n["position"][2] for n in rings]
    for k in range(len(ring_z) - 1):
        a, b = ring_z[k], ring_z[k + 1]
        if k % 2 == 0:  # a line between two rings
            for j in range(5):
                cz = a + (b - a) * (0.25 + 0.12 * j)
                crystals.append(node(f"Crystal{len(crystals) + 1}", (0, at(path, cz), cz), "prefabs/crystal.json"))
        elif k % 4 == 1:  # an arc over the path; its crown is drawn to a hero passing under it
            for j in range(7):
                u = (j - 3) / 3.0
                cz = (a + b) / 2 + u * 6
                extra = {"components": [MAGNET]} if abs(u) < 0.5 else {}
                crystals.append(node(f"Crystal{len(crystals) + 1}", (0, at(path, cz) + 2.2 * (1 - u * u), cz),
                                     "prefabs/crystal.json", **extra))
    children.append({"name": "Crystals", "children": crystals})

    # Crates where the path swoops lowest, between rings.
    crates = []
    lows = []
    for k in range(1, len(path) - 1):
        y, pz = path[k]
        if 40 < pz < FINISH_Z - 30 and path[k - 1][0] > y < path[k + 1][0]:
            lows.append((y, pz))
    for y, pz in lows[:3]:
        if any(abs(pz - rz) < 4 for rz in ring_z):
            continue
        crates.append(node(f"Crate{len(crates) + 1}", (0, y, pz), "prefabs/crate.json", rotation=[0, rnd.uniform(-25, 25), 0]))
        crates.append(node(f"Crate{len(crates) + 1}", (0, y - 2.3, pz + 0.2), "prefabs/crate.json", rotation=[0, rnd.uniform(-25, 25), 0]))
    children.append({"name": "Obstacles", "children": crates})

    # A floating slab that rises and sinks across the path, crystals riding on it.
    pz = (ring_z[len(ring_z) // 2] + ring_z[len(ring_z) // 2 - 1]) / 2
    # Its lowest point (3.5 below py, top 0.4 above that) stays clear of the hills.
    py = max(at(path, pz) - 1.5, ground_y(pz) + HILLS + CLEARANCE + 3.5 - 0.4)
    children.append({"name": "MovingPlatform", "children": [
        node("Low", (0, py - 3.5, pz)),
        node("High", (0, py + 3.5, pz)),
        node("Slab", (0, py - 3.5, pz), components=[
            {"type": "RigidBody", "m_isKinematic": True, "m_useGravity": False},
            {"type": "BoxCollider", "m_isTrigger": True, "m_size": [6, 0.8, 4]},
            {"type": "MeshFilter", "m_mesh": {"parts": [
                {"shape": "cylinder", "radius": 3.2, "radiusTop": 3.4, "height": 0.8, "segments": 7, "color": "#9AA5B1"},
                {"shape": "cone", "radius": 3.0, "height": 2.4, "segments": 7, "position": [0, -1.6, 0],
                 "rotation": [180, 0, 0], "color": "#7B8794"},
                {"shape": "cylinder", "radius": 3.1, "height": 0.2, "segments": 7, "position": [0, 0.5, 0], "color": "#5DAE4F"}]}},
            {"type": "MeshRenderer"},
            {"type": "PlatformMoveBetweenPoints", "m_movedRigidbogy": "MovingPlatform/Slab",
             "m_movePoints": ["MovingPlatform/Low", "MovingPlatform/High"], "LoopMode": "PingPong",
             "// m_moveTime": "slow enough to read, quick enough that timing the pass matters", "m_moveTime": 2.2}],
            children=[node(f"Crystal{j + 1}", (x, 1.6, 0), "prefabs/crystal.json") for j, x in enumerate((-1.8, 0, 1.8))])]})

    scenery = []
    for k in range(26):
        zz = rnd.uniform(-10, FINISH_Z + 30)
        side = rnd.choice((-1, 1))
        xx = side * rnd.uniform(13, 34)
        yy = ground_y(zz) + 26 * (abs(xx) / 45.0) ** 2 - 0.3
        if k % 3 == 2:
            scenery.append(node(f"Rock{k}", (xx, yy, zz), "prefabs/models/rock.json",
                                rotation=[0, rnd.uniform(0, 360), 0], scale=r(rnd.uniform(1.2, 2.6))))
        else:
            scenery.append(node(f"Tree{k}", (xx, yy, zz), "prefabs/models/tree.json", scale=r(rnd.uniform(1.3, 2.0))))
    children.append({"name": "Scenery", "children": scenery})

    children.append(node("Finish", (0, ground_y(FINISH_Z), FINISH_Z), "prefabs/finish.json"))
    bottom, top = s["sky"]
    return {
        "// ": f"Stage {i}: written by tools/make_stages.py; {len(rings)} rings on the path of a player "
               f"pressing below {s['low']} and letting go above {s['high']} units over the ground.",
        "root": {
            "name": f"Stage{i}",
            "components": [{"type": "Level", "m_finishPoint": "Finish",
                            "m_gradient": [{"t": 0, "color": bottom}, {"t": 1, "color": top}]}],
            "children": children}}


def main():
    v = hero_values()
    for i, s in enumerate(STAGES, start=1):
        stage = build(i, s, v)
        path = os.path.join(ROOT, "prefabs", "stages", f"stage{i}.json")
        with open(path, "w") as f:
            json.dump(stage, f, indent=1)
            f.write("\n")
        rings = len(stage["root"]["children"][2]["children"])
        print(f"{path}: {rings} rings")


if __name__ == "__main__":
    main()
