#!/usr/bin/env python3
"""Starts the game once per mutated configuration value and counts the outcomes.

Every number of every file under assets/config and of art/atlas.json is replaced in turn by
values beyond any sensible range (huge, negative, beyond a double, zero); every colour by a
bad one. Each start runs headless for a few frames. A start must either run (exit 0) or stop
with exit 2 and a message naming the file; anything else (a signal, another code, a hang) is a
crash. Not part of CI (a few minutes): the figures go into notes.

usage: tools/config_mutations.py BUILD/mousetrail [--stride K] [--limit N] [--jobs J]
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
NUMBERS = ["1e9", "-1e9", "2147483648", "1e309", "-1e309", "0", "-1", "1e-40"]
COLOURS = ['"#GG3C47"', '"#FFFFFFZZ"', '"red"']


def leaves(value, pointer=""):
    if isinstance(value, dict):
        for k, v in value.items():
            yield from leaves(v, pointer + "/" + k.replace("~", "~0").replace("/", "~1"))
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from leaves(v, pointer + "/" + str(i))
    elif isinstance(value, bool):
        return
    elif isinstance(value, (int, float)):
        yield pointer, "number"
    elif isinstance(value, str) and value.startswith("#") and len(value) in (7, 9):
        yield pointer, "colour"


def mutations():
    files = ["config/" + f for f in sorted(os.listdir(os.path.join(ASSETS, "config")))
             if f.endswith(".json")] + ["art/atlas.json"]
    for f in files:
        with open(os.path.join(ASSETS, f)) as fh:
            doc = json.load(fh)
        for pointer, kind in leaves(doc):
            for v in NUMBERS if kind == "number" else COLOURS:
                yield f, pointer, v


def set_pointer(doc, pointer, marker):
    parts = [p.replace("~1", "/").replace("~0", "~") for p in pointer.split("/")[1:]]
    node = doc
    for p in parts[:-1]:
        node = node[int(p)] if isinstance(node, list) else node[p]
    last = parts[-1]
    if isinstance(node, list):
        node[int(last)] = marker
    else:
        node[last] = marker


def run(binary, m):
    f, pointer, value = m
    with tempfile.TemporaryDirectory() as tmp:
        for name in os.listdir(ASSETS):
            if name not in ("config", "art"):
                os.symlink(os.path.join(ASSETS, name), os.path.join(tmp, name))
        shutil.copytree(os.path.join(ASSETS, "config"), os.path.join(tmp, "config"))
        os.mkdir(os.path.join(tmp, "art"))
        for name in os.listdir(os.path.join(ASSETS, "art")):
            os.symlink(os.path.join(ASSETS, "art", name), os.path.join(tmp, "art", name))
        with open(os.path.join(ASSETS, f)) as fh:
            doc = json.load(fh)
        set_pointer(doc, pointer, "@value@")
        text = json.dumps(doc).replace('"@value@"', value)
        target = os.path.join(tmp, f)
        if os.path.islink(target):
            os.remove(target)
        with open(target, "w") as fh:
            fh.write(text)
        env = dict(os.environ, MOUSETRAIL_ASSETS=tmp, SDL_AUDIODRIVER="dummy")
        try:
            p = subprocess.run([binary, "--headless", "--autoplay", "--frames", "120",
                                "--data-dir", os.path.join(tmp, "data")],
                               env=env, capture_output=True, text=True, timeout=120)
        except subprocess.TimeoutExpired:
            return m, "hang", ""
        if p.returncode == 0:
            return m, "ran", ""
        if p.returncode == 2 and os.path.basename(f) in p.stderr:
            return m, "refused", ""
        return m, "crash", "exit %d: %s" % (p.returncode, p.stderr[-400:])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--limit", type=int, default=0)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--stride", type=int, default=1, help="try every STRIDE-th mutation")
    a = ap.parse_args()
    todo = list(mutations())[:: a.stride]
    if a.limit:
        todo = todo[: a.limit]
    counts = {"ran": 0, "refused": 0, "crash": 0, "hang": 0}
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for m, outcome, detail in pool.map(lambda m: run(os.path.abspath(a.binary), m), todo):
            counts[outcome] += 1
            if outcome in ("crash", "hang"):
                print("%s %s = %s: %s %s" % (m[0], m[1], m[2], outcome, detail), flush=True)
    print("mutations tried: %d; refused with exit 2 naming the file: %d; ran: %d; "
          "crashes: %d; hangs: %d" % (len(todo), counts["refused"], counts["ran"],
                                      counts["crash"], counts["hang"]))
    return 1 if counts["crash"] or counts["hang"] else 0


if __name__ == "__main__":
    sys.exit(main())
