#!/usr/bin/env python3
"""Tunes the stages to the curve the table asks for, with the model of people.

    tools/tune_stages.py [--rounds N] [--tries N] [--jobs N] [--levels A-B] [--build DIR] [--format]

Each round makes the stages of tools/stages/levels.json (tools/make_stages, in
a copy of the assets) and flies each stage with the model of people's average
profile (tools/bot --rates); then it turns each stage's "ease" toward the win
rate that the table's "tuneFor" curve gives that stage, and writes the table.
The stages themselves are not written: run make_stages when it is done.
--format only writes the table back in its own layout.
"""
import argparse
import collections
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, 'stages', 'levels.json')
ROOT = os.path.dirname(HERE)


def dump(value, indent=0):
    """The table's layout: objects a key a line, short lists (a section, a colour, a point) on one line."""
    pad = ' ' * indent
    if isinstance(value, dict):
        items = [f'{pad} {json.dumps(k)}: {dump(v, indent + 1).lstrip()}' for k, v in value.items()]
        return pad + '{\n' + ',\n'.join(items) + '\n' + pad + '}'
    if isinstance(value, list):
        flat = json.dumps(value)
        nested = value and isinstance(value[0], list) and value[0] and isinstance(value[0][0], list)
        if len(flat) <= 100 and not any(isinstance(v, dict) for v in value) and not nested:
            return pad + flat
        return pad + '[\n' + ',\n'.join(dump(v, indent + 1) for v in value) + '\n' + pad + ']'
    return pad + json.dumps(value)


def write_table(table, path=TABLE):
    with open(path, 'w') as f:
        f.write(dump(table) + '\n')


def curve_at(points, x):
    """The curve's value at x, in straight lines between its points, the ends' beyond them."""
    if x <= points[0][0]:
        return points[0][1]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return points[-1][1]


def stage_object(table, level, stage):
    """The stage's entry as an object with its own knobs (a bare list of sections becomes one)."""
    stages = table['levels'][level - 1]['stages']
    if isinstance(stages[stage - 1], list):
        stages[stage - 1] = collections.OrderedDict([('sections', stages[stage - 1])])
    return stages[stage - 1]


def measure(table, levels, tries, jobs, build, good_levels=()):
    """Win rates of the average profile, and of the good one on `good_levels`:
    {(level, stage): percent} each, and the stages the maker refused."""
    work = tempfile.mkdtemp(prefix='updraft-tune-')
    try:
        assets = os.path.join(work, 'assets')
        shutil.copytree(os.path.join(ROOT, 'assets'), assets)
        design = os.path.join(work, 'levels.json')
        write_table(table, design)
        maker = os.path.join(build, 'tools', 'make_stages')
        bot = os.path.join(build, 'tools', 'bot')

        def make(level):
            run = subprocess.run([maker, '--assets', assets, '--design', design, '--level', str(level), '--quiet'],
                                 capture_output=True, text=True)
            return [line for line in run.stdout.splitlines() if 'FAILED' in line]

        with ThreadPoolExecutor(jobs) as pool:
            refused = [line for lines in pool.map(make, levels) for line in lines]

        def fly(job):
            level, player = job
            run = subprocess.run([bot, '--assets', assets, '--rates', '--player', player, '--tries', str(tries), '--level', str(level)],
                                 capture_output=True, text=True, check=True)
            return player, [tuple(int(v) for v in line.split()) for line in run.stdout.splitlines()]

        jobs_ = [(l, 'average') for l in levels] + [(l, 'good') for l in good_levels if l in levels]
        rates, good = {}, {}
        with ThreadPoolExecutor(jobs) as pool:
            for player, lines in pool.map(fly, jobs_):
                for (l, s, r) in lines:
                    (rates if player == 'average' else good)[(l, s)] = r
        return rates, good, refused
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--rounds', type=int, default=6)
    parser.add_argument('--tries', type=int, default=60)
    parser.add_argument('--jobs', type=int, default=os.cpu_count() or 2)
    parser.add_argument('--levels', default='')
    parser.add_argument('--build', default=os.environ.get('UPDRAFT_BUILD_DIR', os.path.join(ROOT, 'build')))
    parser.add_argument('--format', action='store_true')
    args = parser.parse_args()
    table = json.load(open(TABLE), object_pairs_hook=collections.OrderedDict)
    if args.format:
        write_table(table)
        return 0
    count = len(table['levels'])
    first, last = 1, count
    if args.levels:
        first, last = (int(v) for v in args.levels.split('-'))
    levels = list(range(first, last + 1))
    target = table['tuneFor']['average']
    # Levels whose stages good players must not win more often than this.
    good_most = {int(k): v for k, v in table['tuneFor'].get('goodAtMost', {}).items() if not k.startswith('//')}
    history = collections.defaultdict(list)  # (level, stage) -> [(ease, rate)]
    for round_ in range(1, args.rounds + 1):
        rates, good, refused = measure(table, levels, args.tries, args.jobs, args.build, sorted(good_most))
        # The maker's line names the stage: "StageN   level L stage S ...".
        failed = {(int(line.split()[2]), int(line.split()[4])) for line in refused}
        worst = 0.0
        for (level, stage), rate in sorted(rates.items()):
            stages = len(table['levels'][level - 1]['stages'])
            want = curve_at(target, level + (stage - 1) / stages)
            entry = stage_object(table, level, stage)
            ease = entry.get('ease', 0.0)
            if (level, stage) in failed:
                # The maker refused the stage at this dial: another one a little off.
                entry['ease'] = round(max(-2.0, min(2.0, ease + 0.07)), 2)
                continue
            too_good = level in good_most and good.get((level, stage), 0) > good_most[level]
            history[(level, stage)].append((ease, rate, not too_good))
            worst = max(worst, abs(rate - want))
            # A step toward the curve; harder still while good players win too often.
            step = 1.5 * (want - rate) / 100.0
            if too_good:
                step = min(step, 1.5 * (good_most[level] - good[(level, stage)]) / 100.0)
            entry['ease'] = round(max(-2.0, min(2.0, ease + step)), 2)
        print(f'round {round_}: farthest stage {worst:.0f} points from the curve', flush=True)
        for (level, stage), rate in sorted(good.items()):
            print(f'  good players win level {level} stage {stage} in {rate}% (at most {good_most[level]}%)', flush=True)
        for line in refused:
            print('  refused: ' + line.strip(), flush=True)
        for (level, stage), rate in sorted(rates.items()):
            stages = len(table['levels'][level - 1]['stages'])
            want = curve_at(target, level + (stage - 1) / stages)
            print(f'  level {level} stage {stage}: {rate}% (curve {want:.0f}%), ease now {stage_object(table, level, stage)["ease"]}')
        write_table(table)
    # Each stage keeps the dial whose flight came closest to the curve.
    for (level, stage), tried in history.items():
        stages = len(table['levels'][level - 1]['stages'])
        want = curve_at(target, level + (stage - 1) / stages)
        fit = [t for t in tried if t[2]] or tried
        stage_object(table, level, stage)['ease'] = min(fit, key=lambda t: abs(t[1] - want))[0]
    write_table(table)
    return 0


if __name__ == '__main__':
    sys.exit(main())
