#!/usr/bin/env python3
"""Prints what a crowd of creatures costs, Pelagic beside its bare twin and beside Godot 3.

For 60, 1,000 and 5,000 live creatures: the whole game frame with its physics step
(BM_PopulationRatio's frame_ms), the bare twin measured in the same run (bare_ms, and the
bench's own frame / bare ratio), and the same
creature logic in Godot 3 with a node per creature and with one node over arrays (the peer's
run.sh N 20). Each column is the median of three rounds; the load average is printed before and
after, since the machine may be shared.

  tools/bench_table.py [BUILD_DIR] [--rounds 3] [--peer DIR]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys

COUNTS = [60, 1000, 5000]


def loadavg():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def pelagic_round(bench):
    out = subprocess.run(
        [bench, "--benchmark_filter=BM_PopulationRatio", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    rows = {}
    for b in json.loads(out)["benchmarks"]:
        n = int(b["name"].split("/")[1])
        rows[n] = (b["frame_ms"], b["bare_ms"], b["ratio"])
    return rows


def godot_round(peer, n):
    out = subprocess.run(["bash", os.path.join(peer, "run.sh"), str(n), "20"], check=True,
                         capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        fields = line.split()
        if not fields:
            continue
        for f in fields:
            if f.startswith("ms_per_step="):
                found[fields[0]] = float(f.split("=", 1)[1])
    return found.get("godot-nodes"), found.get("godot-arrays")


def find_peer(explicit):
    here = os.path.dirname(os.path.abspath(__file__))
    top = os.path.dirname(here)
    for candidate in [explicit, os.environ.get("PELAGIC_GODOT_PEER"),
                      os.path.join(top, "..", "shared", "peer-godot"),
                      os.path.join(top, "..", "..", "shared", "peer-godot")]:
        if candidate and os.path.isfile(os.path.join(candidate, "run.sh")):
            return os.path.abspath(candidate)
    return None


def fmt(ms):
    return "n/a" if ms is None else f"{ms:.4g} ms"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build/release")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--peer", default=None)
    args = ap.parse_args()

    bench = os.path.join(args.build, "bench", "creatures", "bench_creatures")
    if not os.access(bench, os.X_OK):
        sys.exit(f"{bench}: not built (make build)")
    peer = find_peer(args.peer)
    if peer is None:
        print("Godot peer not found (pass --peer DIR): its columns read n/a")
    elif shutil.which("godot3-server") is None:
        print("godot3-server is not installed: the peer's run.sh installs it on its first run")

    print(f"load average before: {loadavg()}")
    frames = {n: [] for n in COUNTS}
    bares = {n: [] for n in COUNTS}
    ratios = {n: [] for n in COUNTS}
    nodes = {n: [] for n in COUNTS}
    arrays = {n: [] for n in COUNTS}
    for r in range(args.rounds):
        rows = pelagic_round(bench)
        for n in COUNTS:
            frame, bare, ratio = rows[n]
            frames[n].append(frame)
            bares[n].append(bare)
            ratios[n].append(ratio)
        if peer is not None:
            for n in COUNTS:
                try:
                    a, b = godot_round(peer, n)
                except subprocess.CalledProcessError as e:
                    print(f"Godot peer failed for N={n}: {e}", file=sys.stderr)
                    a, b = None, None
                if a is not None:
                    nodes[n].append(a)
                if b is not None:
                    arrays[n].append(b)
        print(f"round {r + 1} of {args.rounds} done, load average {loadavg()}", flush=True)

    def med(values):
        return statistics.median(values) if values else None

    print()
    print("| live creatures | Pelagic frame | bare twin | Godot, a node each | Godot, arrays "
          "| vs bare | vs Godot nodes |")
    print("|---|---|---|---|---|---|---|")
    for n in COUNTS:
        frame, bare, node, array = med(frames[n]), med(bares[n]), med(nodes[n]), med(arrays[n])
        vs_bare = f"{med(ratios[n]):.1f}x"
        vs_godot = f"{node / frame:.1f}x faster" if node else "n/a"
        print(f"| {n:,} | {fmt(frame)} | {fmt(bare)} | {fmt(node)} | {fmt(array)} "
              f"| {vs_bare} | {vs_godot} |")
    print()
    print(f"median of {args.rounds} rounds; load average after: {loadavg()}")


if __name__ == "__main__":
    main()
