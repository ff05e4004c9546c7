#!/usr/bin/env python3
"""Writes the campaign of tools/campaign.py into the quest lines of the game scene.

  tools/make_campaign.py [assets/prefabs/quests/FILE.json]

The file is the prefab holding the TaskController and the SideTasksController (found by looking
for them when no file is given). Missions 0 to 2 and the first two side quests stay as they are
authored there; missions 3 to 36, their start positions, and side quests 3 to 8 are written from
tools/campaign.py. Run `pelagic check-content` afterwards: it checks every step against the sea.
"""

import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import campaign  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
KEPT_MISSIONS = 3
KEPT_SIDE_QUESTS = 2
LAST_MISSION = 36


def ref(path):
    # Inside a prefab a path that starts with "/" is the scene's own.
    return {"ref": "/" + path} if path else None


def object_set(paths):
    return {"objects": [ref(p) for p in paths]}


def sub_task(s, reward):
    out = {"action_req": s["kind"],
           "task_keys_values": [{"task_key": k, "value": v} for k, v in s["counters"]],
           "point": ref(s["where"]),
           "radius": float(s["radius"] or 0),
           "shortDescription": s["text"],
           "description": s["description"],
           "reward": reward,
           "useStartPosition": bool(s["start"])}
    for field, key in (("setObjectsActiveForSubTask", "on"), ("setObjectsInactiveForSubTask", "off"),
                       ("setObjectsInactiveAfterSubTask", "off_after"),
                       ("setObjectsActiveAfterSubTask", "on_after")):
        if s[key]:
            out[field] = object_set(s[key])
    return out


def multi_task(steps, reward):
    # The completion pays the reward of the step it ends on: the last.
    return {"subtasks": [sub_task(s, reward if i == len(steps) - 1 else 0)
                         for i, s in enumerate(steps)]}


def find_component(node, type_name):
    for c in node.get("components", []):
        if c.get("type") == type_name:
            return c
    for child in node.get("children", []):
        found = find_component(child, type_name)
        if found is not None:
            return found
    return None


def quests_file():
    for path in sorted(glob.glob(os.path.join(ROOT, "assets", "prefabs", "quests", "*.json"))):
        with open(path) as f:
            if find_component(json.load(f), "TaskController") is not None:
                return path
    sys.exit("make_campaign: no prefab under assets/prefabs/quests holds a TaskController")


def dump(value, indent=0):
    """JSON with one step (or start position) a line, so a diff shows which step changed."""
    pad = " " * indent
    one = lambda v: json.dumps(v, separators=(", ", ": "), ensure_ascii=False)
    if len(one(value)) <= 100:
        return one(value)
    if isinstance(value, dict):
        if "subtasks" in value:
            steps = ",\n".join(pad + "   " + one(s) for s in value["subtasks"])
            return "{\"subtasks\": [\n" + steps + "]}" if steps else "{\"subtasks\": []}"
        items = []
        for k, v in value.items():
            items.append(pad + " " + json.dumps(k) + ": " + dump(v, indent + 1))
        return "{\n" + ",\n".join(items) + "}"
    if isinstance(value, list) and value and isinstance(value[0], dict) and \
            ("subtasks" in value[0] or "type" in value[0] or "name" in value[0] or
             "prefab" in value[0]):
        return "[\n" + ",\n".join(pad + " " + dump(v, indent + 1) for v in value) + "]"
    if isinstance(value, list) and len(one(value)) > 100:
        return "[\n" + ",\n".join(pad + " " + one(v) for v in value) + "]"
    return one(value)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else quests_file()
    with open(path) as f:
        prefab = json.load(f)
    main_line = find_component(prefab, "TaskController")
    side_line = find_component(prefab, "SideTasksController")
    if main_line is None:
        sys.exit(f"make_campaign: {path} holds no TaskController")

    tasks = main_line.get("tasks", [])[:KEPT_MISSIONS]
    starts = main_line.get("startPositions", [])[:KEPT_MISSIONS]
    starts += [None] * (KEPT_MISSIONS - len(starts))
    for m in range(KEPT_MISSIONS, LAST_MISSION + 1):
        title, start, reward, steps = campaign.MISSIONS[m]
        tasks.append(multi_task(steps, reward))
        starts.append(ref(start))
    main_line["tasks"] = tasks
    main_line["startPositions"] = starts

    if side_line is not None:
        side = side_line.get("tasks", [])[:KEPT_SIDE_QUESTS]
        for q in sorted(campaign.SIDE_QUESTS):
            title, item, reward, steps = campaign.SIDE_QUESTS[q]
            side.append(multi_task(steps, reward))
        side_line["tasks"] = side

    with open(path, "w") as f:
        f.write(dump(prefab) + "\n")
    print(os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
