#!/usr/bin/env python3
"""Writes docs/missions.md from the game scene: every mission and side quest as the scene holds it.

  tools/make_missions_doc.py [--autopilot SEED ...] [path/to/pelagic]
                                                (default: build/release/app/pelagic)

It runs the game headless for one frame on a fresh data folder, reads the state dump (every
object with its components' fields) and lists each mission's steps with their places, keys,
counts and reward, and where a player stands in level after it. "Level after" counts the
missions' rewards and the rewards of the creatures their Kill steps ask for, on the experience
table of the progress store; coins and other hunting on the way put a player a little higher.

With --autopilot it also plays the whole campaign from a new game with the autopilot on each seed
given (a few minutes of wall time each) and adds a column per seed: the player level the
autopilot had when the mission was done, and the game time by then. The level there is a
player's who eats, drinks, fights, takes the side quests it meets, spends gold in the shop, and
loses a fifth of its experience at each death. Without --autopilot the columns of the last such run are
kept from the current page.
"""

import re

import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "docs", "missions.md")

# Experience that must be exceeded to leave each level, from level 1.
LEVEL_TABLE = [100, 130, 156, 187, 225, 270, 323, 388, 466, 559, 671, 805, 966, 1159, 1391, 1669,
               2003, 2403, 2884, 3461, 4153, 4984, 7177, 8612, 10335, 12402, 14882, 17858, 21430,
               40000, 50000, 100000]


def dump_scene(binary):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "state.json")
        subprocess.run([binary, "--headless", "--frames", "1", "--quiet", "--no-ads",
                        "--data-dir", os.path.join(tmp, "data"), "--dump-state", out],
                       check=True, stdout=subprocess.DEVNULL)
        with open(out) as f:
            return json.load(f)


def play_autopilot(binary, seed):
    """Mission -> (level, game seconds) from one autopilot run, and how the run ended."""
    with tempfile.TemporaryDirectory() as tmp:
        run = subprocess.run([binary, "--headless", "--autopilot", "--seed", str(seed),
                              "--data-dir", os.path.join(tmp, "data")],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    done, side = {}, []
    end = "finished" if run.returncode == 0 else "stopped"
    for line in run.stdout.splitlines():
        m = re.search(r"side quest (\d+) .* completed at", line)
        if m and int(m.group(1)) not in side:
            side.append(int(m.group(1)))
            continue
        m = re.search(r"mission (\d+) completed at ([\d.]+) s of game time, level (\d+)", line)
        if m:
            done[int(m.group(1))] = (int(m.group(3)), float(m.group(2)))
        m = re.search(r"stuck on (mission \d+, step \d+ \"[^\"]*\")", line)
        if m:
            end = "stopped on " + m.group(1)
    side_done = ", ".join(str(q) for q in sorted(side)) if side else "none"
    return done, end + "; side quests done on the way: " + side_done


def kept_columns():
    """The autopilot columns and the note under the table from the current page, if any."""
    try:
        with open(OUT) as f:
            text = f.read().splitlines()
    except OSError:
        return [], {}, []
    header = next((l for l in text if l.startswith("| # | Steps")), None)
    if header is None:
        return [], {}, []
    names = [c.strip() for c in header.strip("|").split("|")]
    first = next((i for i, n in enumerate(names) if n.startswith("Autopilot")), None)
    if first is None:
        return [], {}, []
    rows = {}
    for l in text:
        cells = [c.strip() for c in l.strip("|").split("|")]
        if len(cells) == len(names) and cells[0].isdigit():
            rows[int(cells[0])] = cells[first:]
    notes = [l for l in text if l.startswith("Autopilot seed")]
    return names[first:], rows, notes


def level_after(experience):
    level = 1
    for need in LEVEL_TABLE:
        if experience > need:
            experience -= need
            level += 1
        else:
            break
    return level, experience


def place_of(ref):
    """'World/Kelp Forest/Markers/Clearing' -> ('Kelp Forest', 'Clearing')."""
    if not isinstance(ref, dict) or not isinstance(ref.get("ref"), str):
        return None
    parts = ref["ref"].split("/")
    if len(parts) >= 4 and parts[0] == "World" and parts[2] == "Markers":
        return parts[1], parts[3]
    return None, parts[-1]


def describe_step(step):
    kind = step.get("action_req", "?")
    counters = [c for c in step.get("task_keys_values") or [] if c.get("value", 0) > 0]
    what = ", ".join(f"`{c['task_key']}` ×{c['value']}" for c in counters)
    text = kind + (" " + what if what else "")
    if kind != "Reach" and not counters:
        text = "Survive until the timer runs out"
    where = place_of(step.get("point"))
    if where and step.get("radius", 0) > 0:
        text += f" at {where[1]}" if kind != "Reach" else f" {where[1]}"
    if step.get("useStartPosition"):
        text = "(start) " + text
    return text, (where[0] if where else None)


def main():
    args = sys.argv[1:]
    seeds = []
    while args and args[0] == "--autopilot":
        args.pop(0)
        while args and args[0].isdigit():
            seeds.append(int(args.pop(0)))
    binary = args[0] if args else os.path.join(ROOT, "build", "release", "app", "pelagic")
    state = dump_scene(binary)
    if seeds:
        extra_names, extra_rows, notes = [], {}, []
        for seed in seeds:
            done, end = play_autopilot(binary, seed)
            extra_names.append(f"Autopilot seed {seed}")
            for m, (level, t) in done.items():
                extra_rows.setdefault(m, []).append(f"{level} ({t / 60:.0f} min)")
            for m in range(0, 37):
                if m not in done:
                    extra_rows.setdefault(m, []).append("—")
            notes.append(f"Autopilot seed {seed}: {end}.")
        for m in extra_rows:
            extra_rows[m] = extra_rows[m][:len(seeds)]
    else:
        extra_names, extra_rows, notes = kept_columns()
    fields_of = {}
    creature_reward = {}
    for obj in state["objects"]:
        for c in obj["components"]:
            fields_of.setdefault(c["type"], []).append((obj["path"], c.get("fields", {})))
            f = c.get("fields", {})
            if obj["path"].startswith("Pull/") and "reward" in f and f.get("task_keys"):
                for key in f["task_keys"]:
                    creature_reward.setdefault(key, f["reward"])

    lines = ["# Missions", "",
             "Generated from the game scene by `tools/make_missions_doc.py`; do not edit by hand "
             "(the story behind them is in `story.md`).", ""]
    lines += ["| # | Steps | Places | Reward | Level after |" + "".join(f" {n} |" for n in extra_names),
              "|---|---|---|---|---|" + "---|" * len(extra_names)]
    experience = 0
    for _, f in fields_of.get("TaskController", []):
        for m, mission in enumerate(f.get("tasks", [])):
            steps = mission.get("subtasks", [])
            described = [describe_step(s) for s in steps]
            places = []
            starts = f.get("startPositions", [])
            start = place_of(starts[m]) if m < len(starts) else None
            for _, place in described + [("", start[0] if start else None)]:
                if place and place not in places:
                    places.append(place)
            reward = steps[-1].get("reward", 0) if steps else 0
            if m > 0:
                experience += reward
                for s in steps:
                    if s.get("action_req") == "Kill":
                        for c in s.get("task_keys_values") or []:
                            experience += creature_reward.get(c["task_key"], 0) * c.get("value", 0)
                level, inside = level_after(experience)
                stands = f"{level} ({inside})"
            else:
                stands = "prologue"
            extra = extra_rows.get(m, ["—"] * len(extra_names))
            lines.append(f"| {m} | " + "; ".join(d for d, _ in described) + " | " +
                         ", ".join(places) + f" | {reward} | {stands} |" +
                         "".join(f" {e} |" for e in extra))
    if extra_names:
        lines += ["", "The autopilot columns: the player level when the autopilot finished the mission "
                  "in one game from mission 1 (eating, drinking, fighting, taking the side quests it "
                  "meets and spending gold in the shop; each death costs a fifth of the "
                  "experience), and the game time by then. Made with `tools/make_missions_doc.py --autopilot 1 2`.", ""]
        lines += notes
    lines += ["", "# Side quests", "", "| # | Giver | Steps | Reward |", "|---|---|---|---|"]
    givers = {}
    for path, f in fields_of.get("SetSideTask", []):
        givers.setdefault(f.get("taskNumber"), []).append(path.split("/")[-1])
    for _, f in fields_of.get("SideTasksController", []):
        for q, quest in enumerate(f.get("tasks", [])):
            steps = quest.get("subtasks", [])
            reward = steps[-1].get("reward", 0) if steps else 0
            lines.append(f"| {q} | " + ", ".join(givers.get(q, ["—"])) + " | " +
                         "; ".join(describe_step(s)[0] for s in steps) + f" | {reward} |")
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")
    print(os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
