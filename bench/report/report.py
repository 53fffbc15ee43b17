#!/usr/bin/env python3
"""Reads the benchmarks' JSON output and prints every figure against its target
in one table (docs/performance.md). With --guard, fails (status 1) when peak
memory is over its target, at 10 or at 100 levels, or grows by more than 10%
from 10 levels to 100: memory does not wander with the machine's load,
timings do, so those are only printed. UPDRAFT_BENCH_MEMORY_CEILING_MB sets
the guard's ceiling above the bare window where it differs from the target
(the target stays in the table)."""
import json
import os
import sys

TARGET_MB = 32.0


def load(files):
    runs = {}
    for name in files:
        with open(name) as f:
            for b in json.load(f).get("benchmarks", []):
                runs[b["name"]] = b
    return runs


def find(runs, prefix):
    for name, b in runs.items():
        if name.startswith(prefix) and not b.get("error_occurred"):
            return b
    return None


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    guard = "--guard" in sys.argv
    runs = load(args)
    rows = []  # figure, target text, value text, met (True/False/None)

    def add(figure, target, value, met):
        rows.append((figure, target, value, met))

    def ratio(prefix, figure, key, limit, higher=False, fmt="{:.2f}", detail=None):
        b = find(runs, prefix)
        if not b or key not in b:
            add(figure, ("≥ " if higher else "≤ ") + str(limit), "not run", None)
            return
        v = b[key]
        met = v >= limit if higher else v <= limit
        text = fmt.format(v) + (" (" + detail(b) + ")" if detail else "")
        add(figure, ("≥ " if higher else "≤ ") + str(limit), text, met)

    us = lambda a, b: lambda r: "{:.1f} / {:.1f} µs".format(r[a], r[b])
    sides = [("StageOverBare/debris:0", "stage physics step / bare Bullet", "engine", 1.15),
             ("StageOverBare/debris:1", "stage with 60 debris, step / bare", "engine", 1.15),
             ("EngineOverBare", "course physics step / bare Bullet", "engine", 1.15),
             ("StageOverBare/debris:0", "whole headless frame / bare step", "frame", 2.0)]
    for prefix, figure, side, limit in sides:
        for p in ("p50", "p99"):
            ratio(prefix, figure + ", " + p, side + "_over_bare_" + p, limit, detail=us(side + "_us_" + p, "bare_us_" + p))
    b = find(runs, "FlightAllocations/crates:0")
    if b:
        add("allocations per steady frame, flight with pickups", "0", "{:.2f}".format(b["allocs_per_frame"]),
            b["allocs_per_frame"] == 0)
    b = find(runs, "StageSwitch")
    if b:
        add("switching stage (the next one built from its file) and the frame after", "≤ 16.7 ms",
            "p50 {:.1f} ms, worst {:.1f} ms of {:.0f} stages".format(b["switch_ms_p50"], b["switch_ms_max"], b["stages"]),
            b["switch_ms_max"] <= 16.7)
    for threads in (2, 4):
        ratio("FrameRate/threads:%d" % threads, "frame rate uncapped / floor, LP_NUM_THREADS=%d, 10 levels" % threads,
              "ratio10_p50", 0.30, higher=True,
              detail=lambda r: "{:.0f} / {:.0f} fps".format(r["game10_fps_p50"], r["floor_fps_p50"]))
    ratio("FirstFrame", "first frame / bare window, 10 levels, p50", "ratio10_p50", 1.5,
          detail=lambda r: "{:.0f} / {:.0f} ms; p99 {:.2f}".format(r["game10_ms_p50"], r["bare_ms_p50"], r["ratio10_p99"]))
    b = find(runs, "PeakMemory")
    ceiling = float(os.environ.get("UPDRAFT_BENCH_MEMORY_CEILING_MB", TARGET_MB))
    guarded = []  # (what, within the guard's limit)
    if b:
        for n in (10, 100):
            v = b["above%d_mb_max" % n]
            add("peak memory above the bare window, %d levels" % n, "≤ +32 MB",
                "+{:.1f} MB ({:.1f} / {:.1f})".format(v, b["game%d_mb" % n], b["bare_mb"]), v <= TARGET_MB)
            guarded.append(("peak memory at %d levels over +%.0f MB" % (n, ceiling), v <= ceiling))
        guarded.append(("peak memory grows by more than 10% from 10 levels to 100", b["100_over_10"] <= 1.10))
    else:
        add("peak memory above the bare window", "≤ +32 MB", "not run", None)
        guarded.append(("peak memory not measured", False))
    ratio("HeadlessStart", "headless start / Godot 3 empty scene, 10 levels, p50", "ratio10_p50", 1.0,
          detail=lambda r: "{:.0f} / {:.0f} ms".format(r["game10_ms_p50"], r["godot_ms_p50"]))
    # What 100 levels cost beside 10.
    within = lambda prefix, figure, key: ratio(prefix, figure, key, 1.10,
                                               detail=lambda r: "100 levels / 10 levels, limit 1.10")
    b = find(runs, "PeakMemory")
    if b:
        add("peak memory, 100 levels / 10", "≤ 1.10", "{:.3f}".format(b["100_over_10"]), b["100_over_10"] <= 1.10)
    within("FirstFrame", "first frame, 100 levels / 10, p50", "100_over_10_p50")
    within("HeadlessStart", "headless start, 100 levels / 10, p50", "100_over_10_p50")
    fr = find(runs, "FrameRate/threads:4")
    if fr:
        v = fr["game100_fps_p50"] / fr["game10_fps_p50"]
        add("frame rate, 100 levels / 10 (threads 4)", "≥ 0.90", "{:.3f}".format(v), v >= 0.90)
    for name in ("StageOverBare/debris:0", "HeadlessStart", "FirstFrame"):
        b = find(runs, name)
        if b and "load_avg" in b:
            print("load average during %s: %.1f" % (name, b["load_avg"]))
            break

    width = max(len(r[0]) for r in rows)
    vwidth = max(len(r[2]) for r in rows)
    print("%-*s  %-9s  %-*s  %s" % (width, "figure", "target", vwidth, "measured", "met"))
    for figure, target, value, met in rows:
        print("%-*s  %-9s  %-*s  %s" % (width, figure, target, vwidth, value, {True: "yes", False: "NO", None: "-"}[met]))
    if guard:
        bad = [what for what, ok in guarded if not ok]
        if bad:
            print("bench: " + "; ".join(bad))
            return 1
        if ceiling != TARGET_MB:
            print("bench: the guard's memory ceiling is +%.0f MB, above the +%.0f MB target" % (ceiling, TARGET_MB))
    return 0


if __name__ == "__main__":
    sys.exit(main())
