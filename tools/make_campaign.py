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


def floor(x, z):
    import make_places
    return make_places.floor(x, z)


def r1(v):
    return round(v, 1)


# The side quests' givers, by their characters: quest index, giver, where the character is, the
# template whose copy holds the quest's things, and the offer made in the choice window.
GIVERS = [
    (2, "Old Pinch's Job", (262, -40.5, -338), "Black Pearl Hunt", "pinch_pearl_offer"),
    (3, "Lanterna's Box", (-46, -24, -326), "Jewel Box Hunt", None),
    (4, "Dash's Moon Jelly", (-38, -3, 286), "Moon Jelly Hunt", None),
    (5, "Pip's Starfish", (-300, -0.8, 150), "Starfish Hunt", None),
    (6, "Nerith's Lamps", (420, -48, 14), "Glowing Crystal Hunt", None),
    (7, "Skerry's Bones", (62, 1.2, 104), "Whale Bone Hunt", "skerry_bones_offer"),
]
OFFERS = {
    "pinch_pearl_offer": ("Old Pinch", "A job, friend? A black pearl rolled off my shelf and out "
                          "by the cave walls. Bring it back and there's gold in it."),
    "skerry_bones_offer": ("Skerry", "Oi, whale. There's an old whale's bone under the cove. "
                           "Shouldn't lie there alone. Fetch it to the turtle, will ya?"),
}


def pickup(name, mesh, x, z, scale, color, res_type, y=None):
    y = floor(x, z) + scale[1] / 2 if y is None else y
    return {"name": name, "tag": "Res", "layer": "Interactable",
            "transform": {"position": [r1(x), r1(y), r1(z)], "scale": scale},
            "components": [{"type": "MeshRenderer", "mesh": mesh, "color": color},
                           {"type": "SphereCollider", "radius": 0.7},
                           {"type": "Res", "resType": res_type, "amountMin": 1, "amountMax": 1,
                            "useCountMax": 1}]}


def templates():
    """Switched off; a quest's giver copies its template where it stands when the quest starts."""
    things = {
        "Black Pearl Hunt": [pickup("Black Pearl", "Sphere", 284, -352, [0.8, 0.8, 0.8],
                                    [0.12, 0.1, 0.16], "SideQuestPearl")],
        "Jewel Box Hunt": [pickup("Jewel Box", "Chest", -60, -308, [1.2, 0.9, 0.9],
                                  [0.6, 0.2, 0.35], "SideQuestJewelBox")],
        "Moon Jelly Hunt": [pickup("Moon Jelly", "Jelly", -10, 320, [1.4, 1.6, 1.4],
                                   [0.85, 0.9, 1.0, 0.7], "SideQuestJellyFish", y=-5)],
        "Starfish Hunt": [pickup(f"Starfish {i + 1}", "Cone", x, z, [1.4, 0.3, 1.4],
                                 [0.98, 0.5, 0.25], "SideQuestStarFish")
                          for i, (x, z) in enumerate([(-280, 130), (-322, 172), (-292, 192)])],
        "Glowing Crystal Hunt": [pickup("Glowing Crystal", "Crystal", 462, -22, [1, 2, 1],
                                        [0.6, 1.0, 0.6], "SideQuestGlowingCrystals")],
        "Whale Bone Hunt": [pickup("Whale Bone", "Cylinder", 40, 78, [0.8, 0.8, 5],
                                   [0.95, 0.93, 0.86], "SideQuestSkeleton")],
    }
    return [{"name": name, "active": False, "children": objs} for name, objs in things.items()]


def givers(templates_path):
    out = []
    for index, name, (x, y, z), template, offer in GIVERS:
        giver = {"name": name, "transform": {"position": [x, y, z]},
                 "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 12},
                                {"type": "SetSideTask", "taskNumber": index,
                                 "sideTaskGameobject": {"ref": templates_path + "/" + template}},
                                {"type": "WatchDistance", "distanceToInterractSQR": 900}],
                 "children": [{"name": "Marker", "transform": {"position": [0, 4, 0],
                                                               "scale": [1, 1.6, 1]},
                               "components": [{"type": "MeshRenderer", "mesh": "Crystal",
                                               "color": [1.0, 0.85, 0.2]}]}]}
        if offer is not None:
            who, line = OFFERS[offer]
            # Closer in than the giver, so the quest has begun when the whale comes to it.
            giver["children"].append({"name": "Offer", "components": [
                {"type": "SphereCollider", "isTrigger": True, "radius": 5},
                {"type": "SideDialogChoise", "characterName": who,
                 "avatar": "sprites/portraits/" + who.lower().replace(" ", "_") + ".png",
                 "dialogs": [
                    {"type": "SideQuest", "key": offer,
                     "dialogText": [{"npcSpeech": True, "speech": line}]}]}]})
        out.append(giver)
    return out


def merge_children(node, name, new_children):
    """Puts `new_children` under `node`'s child `name`, replacing any of the same name."""
    holder = next((c for c in node.setdefault("children", []) if c.get("name") == name), None)
    if holder is None:
        holder = {"name": name, "children": []}
        node["children"].append(holder)
    names = {c["name"] for c in new_children}
    holder["children"] = [c for c in holder.get("children", []) if c.get("name") not in names]
    holder["children"] += new_children


def find_node(node, type_name):
    if any(c.get("type") == type_name for c in node.get("components", [])):
        return node
    for child in node.get("children", []):
        found = find_node(child, type_name)
        if found is not None:
            return found
    return None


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
        side_node = find_node(prefab, "SideTasksController")
        givers_path = side_line["sideQuestObjects"]["ref"]
        templates_path = givers_path.rsplit("/", 1)[0] + "/Templates"
        merge_children(side_node, givers_path.rsplit("/", 1)[1], givers(templates_path))
        merge_children(side_node, "Templates", templates())

    with open(path, "w") as f:
        f.write(dump(prefab) + "\n")
    print(os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
