#!/usr/bin/env python3
"""Checks that committed generated files are what their generator writes now.

  generated_committed.py ASSETS FOLDER[,FOLDER...] [--by-hand FILE,...] -- COMMAND...

runs COMMAND with every "{}" in it replaced by a fresh folder standing in for
ASSETS, then compares each FOLDER under both: a file that differs, one the
generator no longer writes and one it writes that is not committed all fail,
each named, with the command that mends them (the generator run as usual).
Files made by hand that live among the generated ones are named with
--by-hand (paths under ASSETS).
"""
import filecmp
import os
import subprocess
import sys
import tempfile


def files(root):
    found = set()
    if os.path.isdir(root):
        for here, _, names in os.walk(root):
            for n in names:
                found.add(os.path.relpath(os.path.join(here, n), root))
    return found


def main(argv):
    if len(argv) < 4 or "--" not in argv:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    cut = argv.index("--")
    assets, folders, command = argv[1], argv[2].split(","), argv[cut + 1:]
    by_hand = set()
    if cut > 3 and argv[3] == "--by-hand":
        by_hand = set(argv[4].split(","))
    problems = []
    with tempfile.TemporaryDirectory(prefix="updraft-generated-") as fresh:
        for folder in folders:
            os.makedirs(os.path.join(fresh, folder), exist_ok=True)
        run = subprocess.run([part.replace("{}", fresh) for part in command], stdout=subprocess.DEVNULL)
        if run.returncode != 0:
            print("the generator failed: " + " ".join(command), file=sys.stderr)
            return 1
        for folder in folders:
            committed, made = os.path.join(assets, folder), os.path.join(fresh, folder)
            have = {f for f in files(committed) if folder + "/" + f not in by_hand}
            want = files(made)
            for f in sorted(want - have):
                problems.append(f"{folder}/{f}: written by the generator, not committed")
            for f in sorted(have - want):
                problems.append(f"{folder}/{f}: committed, no longer written by the generator")
            for f in sorted(have & want):
                if not filecmp.cmp(os.path.join(committed, f), os.path.join(made, f), shallow=False):
                    problems.append(f"{folder}/{f}: differs from what the generator writes")
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print("run the generator again and commit its output: " + " ".join(command).replace("{}", assets), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
