#!/usr/bin/env python3
"""Writes the sea's named places into assets/prefabs/places/, one prefab a place.

Each place is a root object at the place's centre holding:
- "Markers": empty objects the missions point at (zones and the whale's start positions);
- "Scenery": meshes only, what makes the place read as itself (kelp stalks, a hull, cave rock);
- "Food", "Pickups", "Beds": things the whale eats, drinks, takes, knocks or sleeps on.
Everything that rests on the sea floor is set on it: the floor is read from SeaFloor.json and
sampled the way the heightfield's grid lies (columns along +x, rows along +z, 50 units apart).
The scatter uses a fixed seed, so a run writes the same bytes every time. Run from anywhere.

Which creatures a place meets is set by the biome surface above it (World/Biomes): the reefs and
the island lie over the reef and the shallows, the kelp forest over the western open sea, the
wreck over the southern open sea, the caves over the eastern open sea, the trench over the deep.
"""

import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PLACES = os.path.join(ROOT, "assets", "prefabs", "places")

with open(os.path.join(PLACES, "SeaFloor.json")) as f:
    _FLOOR = json.load(f)["components"][0]["heights"]


# The quest line's components (QuestItem, DestroyIfLevelDoesntMatch, SetNewTarget, Timer) are
# written once the game has them.
QUEST_MACHINERY = True

def floor(x, z):
    """Sea-floor height under (x, z), bilinear over the 21 x 21 grid from (-500, -500)."""
    gx = min(max((x + 500) / 50.0, 0), 19.999)
    gz = min(max((z + 500) / 50.0, 0), 19.999)
    i, j = int(gz), int(gx)
    fz, fx = gz - i, gx - j
    a, b = _FLOOR[i][j], _FLOOR[i][j + 1]
    c, d = _FLOOR[i + 1][j], _FLOOR[i + 1][j + 1]
    return a * (1 - fx) * (1 - fz) + b * fx * (1 - fz) + c * (1 - fx) * fz + d * fx * fz


def r1(v):
    return round(v, 1)


class Place:
    def __init__(self, name, cx, cz):
        self.name, self.cx, self.cz = name, cx, cz
        self.groups = {"Markers": [], "Scenery": [], "Food": [], "Pickups": [], "Beds": [],
                       "Voices": []}
        self.extra = []
        self.quests = {}  # quest group name -> object

    def quest(self, name, mission):
        """Things that belong to one mission: off until its step switches them on, and then gone
        unless that mission is the one being played."""
        group = {"name": name, "active": False, "children": []}
        if QUEST_MACHINERY:
            group["components"] = [{"type": "DestroyIfLevelDoesntMatch", "levelNumber": mission}]
        self.quests[name] = group
        return "Quest/" + name

    def local(self, x, y, z):
        return [r1(x - self.cx), r1(y), r1(z - self.cz)]

    def marker(self, name, x, y, z, yaw=None):
        t = {"position": self.local(x, y, z)}
        if yaw is not None:
            t["rotation"] = [0, r1(yaw), 0]
        self.groups["Markers"].append({"name": name, "transform": t})

    def start(self, name, x, z, y=-2.0, face=None):
        """A start position: just under the surface, heading toward `face` (x, z)."""
        yaw = None
        if face is not None:
            yaw = math.degrees(math.atan2(face[0] - x, face[1] - z))
        self.marker(name, x, y, z, yaw)

    def mesh(self, name, mesh, x, z, scale, color, y=None, rot=None, sink=0.3, group="Scenery",
             extra=None):
        """A mesh resting on the floor (or at height y): its unit box is centred on the object."""
        if y is None:
            y = floor(x, z) + scale[1] / 2 - sink
        t = {"position": self.local(x, y, z), "scale": [r1(s) for s in scale]}
        if rot:
            t["rotation"] = [r1(a) for a in rot]
        obj = {"name": name, "transform": t,
               "components": [{"type": "MeshRenderer", "mesh": mesh, "color": color}]}
        if extra:
            obj.update(extra)
        if group.startswith("Quest/"):
            self.quests[group[len("Quest/"):]]["children"].append(obj)
        else:
            self.groups[group].append(obj)
        return obj

    def food(self, name, mesh, x, z, scale, color, kind, values, y=None, keys=None, dizzy=False,
             group="Food"):
        obj = self.mesh(name, mesh, x, z, scale, color, y=y, group=group,
                        extra={"layer": "Interactable"})
        food = {"type": "Food", "obj_interractable_type": "Food", "type_of_food": kind,
                "values": [{"type": t, "value": v} for t, v in values]}
        if keys:
            food["task_keys"] = keys
        obj["components"] += [{"type": "SphereCollider", "isTrigger": True, "radius": 0.8}, food]
        if dizzy:
            obj["components"].append({"type": "FoodEated", "dizzyEffect": True})
        if keys and QUEST_MACHINERY:
            obj["components"].append({"type": "QuestItem"})
        return obj

    def res(self, name, mesh, x, z, scale, color, res_type, amount=1, y=None, active=True,
            group="Pickups"):
        obj = self.mesh(name, mesh, x, z, scale, color, y=y, group=group,
                        extra={"tag": "Res", "layer": "Interactable"})
        if not active:
            obj["active"] = False
        obj["components"] += [{"type": "SphereCollider", "radius": 0.7},
                              {"type": "Res", "resType": res_type, "amountMin": amount,
                               "amountMax": amount, "useCountMax": 1}]
        return obj

    def knockable(self, name, mesh, x, z, scale, color, scores, keys=None, y=None,
                  group="Pickups"):
        obj = self.mesh(name, mesh, x, z, scale, color, y=y, group=group,
                        extra={"tag": "IsDynamic", "layer": "Item"})
        obj["components"] += [{"type": "SphereCollider", "radius": 0.5},
                              {"type": "ItemInfo", "scores": scores}]
        if keys:
            obj["components"].append({"type": "ItemBehavoiur", "task_keys": keys})
            if QUEST_MACHINERY:
                obj["components"].append({"type": "QuestItem"})
        return obj

    def bed(self, name, x, z, scale, color, rot=None):
        obj = self.mesh(name, "Rock", x, z, scale, color, rot=rot, group="Beds",
                        extra={"layer": "Interactable"})
        obj["components"] += [{"type": "SphereCollider", "isTrigger": True, "radius": 0.6},
                              {"type": "PlaceToSleep"}]
        return obj

    def voice(self, name, x, y, z, radius, component, active=True):
        """A trigger that speaks: a dialog trigger or a monologue, silent until its mission."""
        obj = {"name": name, "transform": {"position": self.local(x, y, z)},
               "components": [{"type": "SphereCollider", "isTrigger": True, "radius": radius},
                              component]}
        if not active:
            obj["active"] = False
        self.groups["Voices"].append(obj)
        return obj

    def to_json(self):
        children = []
        for group, objs in self.groups.items():
            if objs:
                children.append({"name": group, "children": objs})
        if self.quests:
            children.append({"name": "Quest", "children": list(self.quests.values())})
        children += self.extra
        return {"name": self.name, "transform": {"position": [self.cx, 0, self.cz]},
                "children": children}


def scatter(rng, cx, cz, radius, n, min_gap=0.0):
    """n points in a disc, kept min_gap apart where the draws allow."""
    pts = []
    for _ in range(n * 20):
        if len(pts) == n:
            break
        a = rng.uniform(0, 2 * math.pi)
        d = radius * math.sqrt(rng.random())
        p = (cx + d * math.cos(a), cz + d * math.sin(a))
        if all((p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 >= min_gap ** 2 for q in pts):
            pts.append(p)
    return pts


def tint(rng, base, spread=0.08):
    return [r1(min(max(c + rng.uniform(-spread, spread), 0), 1) * 100) / 100 for c in base]


KELP_GREENS = [[0.36, 0.5, 0.16], [0.45, 0.42, 0.14], [0.28, 0.45, 0.2]]
CORALS = [[0.95, 0.45, 0.5], [0.98, 0.62, 0.3], [0.7, 0.4, 0.85], [0.95, 0.8, 0.35],
          [0.4, 0.75, 0.8]]


def home_reef():
    """The reef the whale wakes on. Its heart (the first 45 units) is left as it always was."""
    p = Place("Home Reef", 0, 0)
    rng = random.Random(11)
    p.start("Start", 0, 0, y=-1.5, face=(0, 10))
    p.marker("Surface Light", 0, -0.5, 34)
    p.marker("Sleeping Hollow", -16, -10, 6)
    p.marker("Nursery Lagoon", -60, -8, -40)
    p.start("Nursery Start", -40, -25, face=(-60, -40))
    p.marker("Turtle Rock", -8, -4, 14)
    p.marker("Keeper's Coral", 12, -5, -10)
    p.marker("Azure's Shoal", 30, -5, 40)
    for i, (x, z) in enumerate(scatter(rng, 0, 0, 130, 60, 9)):
        if x * x + z * z < 55 * 55:
            continue
        kind = rng.choice(["Plant", "Crystal", "Rock", "Plant"])
        h = rng.uniform(2, 6) if kind != "Rock" else rng.uniform(3, 7)
        w = rng.uniform(1.5, 3.5) if kind != "Rock" else rng.uniform(4, 9)
        color = tint(rng, rng.choice(CORALS)) if kind != "Rock" else tint(rng, [0.5, 0.48, 0.46])
        p.mesh(f"Coral {i}", kind, x, z, [w, h, w], color, rot=[0, rng.uniform(0, 360), 0])
    # The nursery: a sheltered bowl of soft coral to the south-west, where calves are born.
    for i, a in enumerate(range(0, 360, 40)):
        x = -60 + 14 * math.cos(math.radians(a))
        z = -40 + 14 * math.sin(math.radians(a))
        p.mesh(f"Nursery Coral {i}", "Plant", x, z, [3, 5, 3], [0.98, 0.7, 0.75],
               rot=[0, a, 0])
    p.food("Nursery Kelp", "Plant", -66, -46, [3, 6, 3], [0.3, 0.6, 0.3], "FoodEndless",
           [("hunger", 4)])
    p.food("Nursery Spring", "Cylinder", -54, -34, [2, 3, 2], [0.6, 0.85, 0.95, 0.6],
           "WaterEndless", [("water", 6)])
    p.food("Clam Bed", "Sphere", 70, 30, [2, 0.8, 2], [0.85, 0.8, 0.7], "FoodEndless",
           [("hunger", 3)])
    p.food("Reef Spring", "Cylinder", -80, 60, [2, 3, 2], [0.6, 0.85, 0.95, 0.6],
           "WaterEndless", [("water", 6)])
    return p


def coral_gardens():
    p = Place("Coral Gardens", 100, -80)
    rng = random.Random(12)
    p.marker("Gardens", 100, -8, -80)
    p.start("Gardens Start", 70, -50, face=(100, -80))
    for i, (x, z) in enumerate(scatter(rng, 100, -80, 42, 45, 4)):
        kind = rng.choice(["Plant", "Plant", "Crystal", "Sphere"])
        h = rng.uniform(2, 7)
        w = rng.uniform(1.2, 3.5)
        scale = [w, h, w] if kind != "Sphere" else [w * 1.5, w, w * 1.5]
        p.mesh(f"Coral {i}", kind, x, z, scale, tint(rng, rng.choice(CORALS)),
               rot=[0, rng.uniform(0, 360), 0])
    sprigs = p.quest("Coral Sprigs", 5)
    for i, (x, z) in enumerate([(92, -72), (112, -90), (100, -100)]):
        p.res(f"Coral Sprig {i + 1}", "Plant", x, z, [1, 2, 1], [0.98, 0.55, 0.45], "TEST2",
              group=sprigs)
    rubble = p.quest("Rubble", 6)
    # Rubble the storm dropped on the polyps; swimming into a crate tips it off.
    for i, (x, z) in enumerate([(86, -84), (106, -68), (118, -80), (96, -96)]):
        y = floor(x, z) + 1.2
        obj = {"name": f"Rubble {i + 1}", "layer": "Interactable",
               "transform": {"position": p.local(x, y, z), "rotation": [0, 20 * i, 0],
                             "scale": [2.2, 1.6, 2.2]},
               "components": [{"type": "MeshRenderer", "mesh": "Rock", "color": [0.45, 0.43, 0.4]},
                              {"type": "BoxCollider", "size": [1, 1, 1]},
                              {"type": "BoxCollider", "isTrigger": True, "size": [1.6, 1.6, 1.6]},
                              {"type": "BreakableObject", "taskKey": "rubble",
                               "destrucitonForce": 30}]}
        p.quests["Rubble"]["children"].append(obj)
    p.food("Garden Grapes", "Plant", 104, -76, [1.2, 1.2, 1.2], [0.35, 0.75, 0.3], "FoodEndless",
           [("hunger", 3), ("health", 1)])
    return p


def sunlit_shallows():
    p = Place("Sunlit Shallows", -40, 300)
    rng = random.Random(13)
    p.marker("Dash's Rock", -40, -3, 290)
    p.start("Shallows Start", -40, 250, face=(-40, 290))
    p.marker("Squid Flats", 40, -8, 260)
    p.marker("Sandbar Buoy", -20, -1, 460)
    p.marker("Current Gate", 0, -6, 485)
    p.start("Gate Start", 0, 440, face=(0, 485))
    # Where the open sea meets the shallows' west side: sharks come in here on a storm tide.
    p.marker("Storm Drop", -190, -10, 330)
    p.mesh("Dash's Rock Stone", "Rock", -44, 292, [8, 26, 8], [0.62, 0.58, 0.5])
    for i, (x, z) in enumerate([(-70, 330), (10, 380), (-10, 430), (40, 320)]):
        p.mesh(f"Sandbar {i + 1}", "Box", x, z, [rng.uniform(30, 60), 4, rng.uniform(12, 24)],
               [0.9, 0.84, 0.62], rot=[0, rng.uniform(0, 180), 0], sink=1.5)
    for i, (x, z) in enumerate(scatter(rng, -30, 330, 110, 50, 6)):
        h = rng.uniform(1.5, 4)
        p.mesh(f"Seagrass {i}", "Plant", x, z, [1.2, h, 1.2], tint(rng, [0.45, 0.7, 0.35]))
    p.mesh("Buoy", "Cylinder", -20, 460, [1.5, 4, 1.5], [0.95, 0.25, 0.2], y=0.5)
    p.mesh("Buoy Stripe", "Cylinder", -20, 460, [1.6, 0.8, 1.6], [0.97, 0.97, 0.95], y=1.2)
    logs = p.quest("Driftwood", 9)
    for i, (x, z) in enumerate([(-60, 270), (-10, 300), (10, 340), (-75, 350), (-30, 330)]):
        p.knockable(f"Driftwood {i + 1}", "Cylinder", x, z, [0.7, 0.7, 5],
                    [0.55, 0.42, 0.3], 5, ["driftwood"], y=-1.5, group=logs)
    p.food("Tide Spring", "Cylinder", -30, 280, [2, 3, 2], [0.6, 0.85, 0.95, 0.6],
           "WaterEndless", [("water", 6)])
    p.food("Seagrass Meadow", "Plant", -52, 310, [4, 3, 4], [0.4, 0.72, 0.32], "FoodEndless",
           [("hunger", 4)])
    p.voice("The Pod's Song", 0, -6, 485, 16, {
        "type": "DialogTrigger", "triggerWithFadeIn": True, "characterName": "The Pod",
        "avatar": "sprites/portraits/pod.png",
        "dialogs": [{"type": "Quest", "key": "pod_song", "dialogText": [
            {"npcSpeech": True, "speech": "...far away, along the current, a song answers yours..."},
            {"npcSpeech": False, "speech": "Mother? Is that you?"},
            {"npcSpeech": True, "speech": "We heard you. All the way from the cold seas, we heard you sing. Come home, little one."},
            {"npcSpeech": False, "speech": "I'm coming. And I'm bringing friends."}]}]})
    p.bed("Warm Sand", -70, 310, [6, 1.2, 4], [0.92, 0.86, 0.66])
    return p


def kelp_forest():
    p = Place("Kelp Forest", -300, 150)
    rng = random.Random(14)
    p.marker("Forest Edge", -190, -8, 120)
    p.start("Forest Start", -200, 115, face=(-300, 150))
    p.marker("Forest Heart", -300, -14, 150)
    p.marker("Otter Raft", -300, -1, 150)
    p.marker("Clearing", -330, -14, 200)
    for i, (x, z) in enumerate(scatter(rng, -300, 150, 140, 160, 6)):
        if (x + 330) ** 2 + (z - 200) ** 2 < 18 ** 2 or (x + 300) ** 2 + (z - 150) ** 2 < 8 ** 2:
            continue  # the clearing and the otters' raft stay open
        top = rng.uniform(-2, -7)
        base = floor(x, z)
        h = top - base
        p.mesh(f"Kelp {i}", "Plant", x, z, [rng.uniform(4, 7), h, rng.uniform(4, 7)],
               tint(rng, rng.choice(KELP_GREENS)), y=base + h / 2, rot=[0, rng.uniform(0, 360), 0])
    p.mesh("Raft Kelp", "Box", -300, 150, [6, 0.5, 4], [0.45, 0.42, 0.15], y=-0.3)
    urchins = p.quest("Urchins", 13)
    for i, (x, z) in enumerate([(-320, 190), (-345, 205), (-330, 215), (-315, 205), (-340, 188),
                                (-325, 200)]):
        p.food(f"Purple Urchin {i + 1}", "Sphere", x, z, [1, 0.8, 1], [0.45, 0.2, 0.5],
               "FoodSingle", [("hunger", 8)], keys=["urchin"], group=urchins)
    bulbs = p.quest("Kelp Bulbs", 10)
    for i, (x, z) in enumerate([(-250, 120), (-280, 180), (-350, 140), (-310, 100)]):
        p.res(f"Kelp Bulb {i + 1}", "Sphere", x, z, [1.1, 1.1, 1.1], [0.6, 0.55, 0.2], "TEST3",
              y=floor(x, z) + 6, group=bulbs)
    p.food("Kelp Spring", "Cylinder", -270, 160, [2, 3, 2], [0.6, 0.85, 0.95, 0.6],
           "WaterEndless", [("water", 6)])
    p.food("Forest Kelp", "Plant", -260, 140, [3, 6, 3], [0.36, 0.55, 0.2], "FoodEndless",
           [("hunger", 4)])
    p.bed("Moss Bed", -290, 170, [6, 1.2, 4], [0.4, 0.5, 0.3])
    return p


def the_wreck():
    p = Place("The Wreck", -40, -320)
    rng = random.Random(15)
    p.marker("Wreck", -40, -18, -320)
    p.start("Wreck Start", -20, -260, face=(-40, -320))
    p.marker("Hold", -44, -24, -330)
    base = floor(-40, -320)
    hull = [0.36, 0.26, 0.18]
    p.mesh("Hull", "Box", -40, -320, [10, 7, 34], hull, y=base + 3, rot=[0, 32, 14])
    p.mesh("Keel", "Box", -38, -318, [2, 2, 36], [0.3, 0.22, 0.15], y=base + 0.5, rot=[0, 32, 0])
    p.mesh("Broken Bow", "Cone", -30, -300, [8, 7, 10], hull, y=base + 3, rot=[80, 32, 20])
    p.mesh("Main Mast", "Cylinder", -36, -324, [0.9, 22, 0.9], [0.42, 0.3, 0.2],
           y=base + 11, rot=[0, 0, 38])
    p.mesh("Fore Mast", "Cylinder", -28, -308, [0.7, 14, 0.7], [0.42, 0.3, 0.2],
           y=base + 6, rot=[25, 0, -20])
    p.mesh("Torn Sail", "Quad", -25, -330, [8, 6, 1], [0.85, 0.82, 0.72, 0.7],
           y=base + 9, rot=[10, 60, 30])
    p.mesh("Figurehead", "Fish", -27, -297, [1.5, 2, 3], [0.8, 0.7, 0.4], y=base + 4,
           rot=[20, 32, 0])
    for i, (x, z) in enumerate([(-52, -336), (-30, -338), (-58, -315)]):
        p.mesh(f"Cask {i + 1}", "Barrel", x, z, [1.4, 2, 1.4], [0.45, 0.33, 0.2],
               rot=[90, rng.uniform(0, 180), 0])
    p.mesh("Anchor", "Cone", -60, -300, [2, 3, 1], [0.3, 0.3, 0.32], rot=[180, 0, 0])
    # The hold's hatch: a slab of barnacled planks the missions lift off when the hold opens.
    p.mesh("Hold Door", "Box", -44, -330, [5, 1, 5], [0.3, 0.25, 0.2], y=base + 6,
           rot=[0, 32, 14], extra={"layer": "Default"})
    p.groups["Scenery"][-1]["components"].append({"type": "BoxCollider", "size": [1, 1, 1]})
    crust = p.quest("Barnacles", 15)
    for i, (x, z) in enumerate([(-48, -312), (-34, -326), (-42, -304), (-46, -330)]):
        p.knockable(f"Barnacle Crust {i + 1}", "Sphere", x, z, [1.4, 0.8, 1.4],
                    [0.7, 0.68, 0.6], 5, ["barnacle"], y=base + 7, group=crust)
    p.res("Captain's Locket", "Coin", -44, -331, [0.7, 0.7, 0.2], [0.95, 0.8, 0.3], "QuestLocket",
          y=base + 2, group=p.quest("Locket", 16))
    p.food("Bilge Spring", "Cylinder", -20, -310, [2, 3, 2], [0.6, 0.85, 0.95, 0.6],
           "WaterEndless", [("water", 6)])
    p.food("Hull Mussels", "Sphere", -56, -326, [2, 0.8, 2], [0.25, 0.25, 0.35], "FoodEndless",
           [("hunger", 4)])
    p.voice("Lanterna's Whisper", -40, -12, -300, 14, {
        "type": "DialogTrigger", "triggerWithFadeIn": True, "characterName": "Lanterna",
        "avatar": "sprites/portraits/lanterna.png",
        "dialogs": [{"type": "Quest", "key": "lanterna_hello", "dialogText": [
            {"npcSpeech": True, "speech": "Who swims so loud above my hold? A whale, I see, and young, and bold."},
            {"npcSpeech": False, "speech": "Who's there? Are you the ghost of the ship?"},
            {"npcSpeech": True, "speech": "No ghost am I, but close enough: a fish with a light, and a life that's rough."}]}]})
    p.bed("Captain's Bunk", -24, -334, [5, 1.2, 3], [0.5, 0.4, 0.3], rot=[0, 32, 0])
    return p


def blackwater_caves():
    p = Place("Blackwater Caves", 260, -330)
    rng = random.Random(16)
    p.marker("Caves Mouth", 240, -20, -290)
    p.start("Caves Start", 220, -250, face=(240, -290))
    p.marker("Grotto", 262, -30, -335)
    stone = [0.26, 0.27, 0.3]
    # A ring of great boulders roofed by two more: the cave, open to the north-west.
    for i, a in enumerate(range(20, 340, 30)):
        if 100 < a < 150:
            continue  # the mouth
        x = 262 + 30 * math.cos(math.radians(a))
        z = -335 + 30 * math.sin(math.radians(a))
        p.mesh(f"Cave Wall {i}", "Rock", x, z, [22, 34, 22], tint(rng, stone, 0.04),
               rot=[0, a, 0], sink=4)
    p.mesh("Cave Roof West", "Rock", 250, -330, [44, 10, 40], stone, y=floor(250, -330) + 30,
           rot=[0, 10, 0])
    p.mesh("Cave Roof East", "Rock", 276, -342, [40, 10, 40], stone, y=floor(276, -342) + 29,
           rot=[0, 70, 0])
    # Fallen rock across the mouth: a mission clears it.
    p.mesh("Rockfall", "Rock", 244, -306, [16, 14, 10], [0.34, 0.33, 0.33], sink=2,
           extra={"layer": "Default"})
    p.groups["Scenery"][-1]["components"].append({"type": "BoxCollider", "size": [1, 1, 1]})
    for i, (x, z) in enumerate(scatter(rng, 262, -335, 18, 10, 5)):
        p.mesh(f"Glow {i}", "Crystal", x, z, [1, rng.uniform(1.5, 3), 1],
               tint(rng, [0.3, 0.9, 0.85], 0.1))
    crystals = p.quest("Cave Crystals", 18)
    for i, (x, z) in enumerate([(254, -330), (270, -326), (266, -346), (250, -344), (260, -324)]):
        p.res(f"Blue Cave Crystal {i + 1}", "Crystal", x, z, [1.2, 2.2, 1.2],
              [0.35, 0.6, 1.0], "TEST2", group=crystals)
    p.food("Cave Spring", "Cylinder", 258, -318, [2, 3, 2], [0.6, 0.85, 0.95, 0.6],
           "WaterEndless", [("water", 6)])
    p.food("Cave Mushrooms", "Crystal", 272, -336, [1.2, 1.6, 1.2], [0.8, 0.45, 0.95],
           "FoodSingle", [("hunger", 10), ("health", -5)], dizzy=True)
    p.food("Blind Shrimp", "Sphere", 246, -338, [2, 1, 2], [0.95, 0.8, 0.75, 0.7], "FoodEndless",
           [("hunger", 3)])
    return p


def the_trench():
    p = Place("The Trench", 430, -20)
    rng = random.Random(17)
    p.marker("Trench Rim", 290, -8, 0)
    p.start("Rim Start", 250, 0, face=(290, 0))
    p.marker("Abyss Floor", 430, -56, 0)
    p.marker("Nerith's Ledge", 420, -48, 14)
    p.marker("Black Vent", 440, -55, -80)
    p.marker("Sunken Arch", 420, -55, 90)
    p.start("Abyss Start", 400, 0, y=-30, face=(430, 0))
    for i, z in enumerate(range(-240, 260, 40)):
        p.mesh(f"Rim Rock {i}", "Rock", 300 + rng.uniform(-6, 6), z,
               [rng.uniform(10, 18), rng.uniform(8, 16), rng.uniform(10, 18)],
               tint(rng, [0.3, 0.3, 0.34], 0.04), rot=[0, rng.uniform(0, 360), 0], sink=3)
    for i, (x, z) in enumerate([(440, -80), (455, 30), (410, -40), (465, -130)]):
        p.mesh(f"Vent {i + 1}", "Cylinder", x, z, [3, 6, 3], [0.15, 0.14, 0.16])
        p.mesh(f"Vent Glow {i + 1}", "Crystal", x, z, [1.2, 2, 1.2], [1.0, 0.45, 0.2],
               y=floor(x, z) + 6)
    p.mesh("Arch West", "Rock", 412, 90, [6, 16, 6], [0.25, 0.25, 0.3], sink=1)
    p.mesh("Arch East", "Rock", 428, 90, [6, 16, 6], [0.25, 0.25, 0.3], sink=1)
    p.mesh("Arch Top", "Rock", 420, 90, [22, 5, 7], [0.25, 0.25, 0.3], y=floor(420, 90) + 15)
    # The Heartlight: the trench's old glow, dark until the missions bring its pieces home.
    p.mesh("Heartlight", "Crystal", 430, 20, [5, 10, 5], [0.6, 0.95, 1.0],
           extra={"active": False})
    # Once relit (mission 26) it stays lit: every later start of the sea switches it on.
    if QUEST_MACHINERY:
        p.extra.append({"name": "Heartlight Keeper", "components": [
            {"type": "SetActiveFromLevel", "fromLevel": 27,
             "objects": {"objects": [{"ref": "/World/The Trench/Scenery/Heartlight"}]}}]})
    shards = p.quest("Vent Shards", 24)
    for i, (x, z) in enumerate([(440, -74), (413, -36)]):
        p.res(f"Vent Shard {i + 1}", "Crystal", x, z, [0.9, 1.6, 0.9], [0.55, 0.9, 1.0],
              "QuestVaseFragment", y=floor(x, z) + 1.2, group=shards)
    p.res("Arch Shard", "Crystal", 420, 92, [0.9, 1.6, 0.9], [0.55, 0.9, 1.0],
          "QuestVaseFragment", y=floor(420, 92) + 1.2, group=p.quest("Arch Shard", 25))
    p.food("Vent Bloom", "Plant", 446, -70, [2, 3, 2], [0.9, 0.5, 0.3], "FoodEndless",
           [("hunger", 4), ("health", 1)])
    p.food("Cold Seep", "Cylinder", 424, 4, [2, 3, 2], [0.6, 0.85, 0.95, 0.6], "WaterEndless",
           [("water", 6)])
    # Eaten, a glimmer shrimp shows the way: the quest's zone moves to the sunken arch.
    shrimp = p.food("Glimmer Shrimp", "Sphere", 410, 10, [1.5, 1, 1.5], [0.7, 1.0, 0.85, 0.8],
                    "FoodSingle", [("hunger", 6)], y=-44, group=p.quest("Glimmer Shrimp", 25))
    if QUEST_MACHINERY:
        shrimp["components"].append({"type": "SetNewTarget", "newTarget": {
            "ref": "/World/The Trench/Markers/Sunken Arch"}})
    p.voice("Rim Thoughts", 290, -8, 0, 1, {
        "type": "StartMonolog", "characterName": "Whale", "removeItem": "NONE", "addItem": "TEST",
        "dialogs": [{"type": "Quest", "key": "rim_thoughts", "dialogText": [
            {"npcSpeech": False, "speech": "The water below is black. Somewhere down there, something is breathing."},
            {"npcSpeech": False, "speech": "A song... slow, older than the reef. It sounds tired."},
            {"npcSpeech": False, "speech": "I'll keep this shell from the rim, to remember the light by."}]}]},
        active=False)
    p.bed("Silt Hollow", 436, 10, [6, 1.2, 4], [0.35, 0.34, 0.36])
    return p


def island_cove():
    p = Place("Island Cove", 60, 95)
    rng = random.Random(18)
    p.marker("Cove", 60, -2, 95)
    p.start("Cove Start", 60, 50, face=(60, 95))
    p.marker("Skerry's Rock", 60, 0, 102)
    p.marker("Roost", 60, -1, 215)
    p.start("Roost Start", 60, 290, face=(60, 215))
    p.marker("Wizard Shore", 95, -2, 140)
    p.mesh("Skerry's Perch", "Rock", 62, 104, [6, 4, 5], [0.55, 0.52, 0.48], y=-1)
    for i, a in enumerate(range(200, 340, 20)):
        x = 60 + 42 * math.cos(math.radians(a))
        z = 140 + 42 * math.sin(math.radians(a))
        p.mesh(f"Cove Rock {i}", "Rock", x, z, [rng.uniform(5, 9), rng.uniform(6, 10),
                                                  rng.uniform(5, 9)],
               tint(rng, [0.55, 0.5, 0.45], 0.05), rot=[0, a, 0])
    totems = p.quest("Totems", 28)
    for i, (x, z) in enumerate([(100, 120), (102, 150), (96, 168), (104, 136)]):
        p.knockable(f"Totem {i + 1}", "Cylinder", x, z, [1, 4, 1], [0.55, 0.2, 0.15], 10,
                    ["totem"], y=-1, group=totems)
    p.res("Wizard's Chest", "Chest", 20, 150, [1.6, 1.2, 1.2], [0.35, 0.2, 0.45],
          "QuestSackOfGold", y=floor(20, 150) + 0.6, group=p.quest("Wizard's Chest", 31))
    p.food("Lagoon Spring", "Cylinder", 54, 92, [2, 3, 2], [0.6, 0.85, 0.95, 0.6], "WaterEndless",
           [("water", 6)])
    p.food("Cove Crabs", "Crab", 70, 90, [1.5, 0.8, 1.5], [0.9, 0.4, 0.25], "FoodEndless",
           [("hunger", 4)])
    p.bed("Warm Shelf", 48, 96, [6, 1.2, 4], [0.85, 0.78, 0.6])
    return p


PLACES_BUILT = [home_reef, coral_gardens, sunlit_shallows, kelp_forest, the_wreck,
                blackwater_caves, the_trench, island_cove]


# The spawn surfaces (World/Biomes): the population probes straight down from high above, takes the
# first surface it meets for the creature set, then probes on down for the sea floor to see the
# water is deep enough. Surfaces must not lie over one another, or the second probe meets the
# lower surface a hand's breadth down and no creature is ever placed there: each patch of its own
# is cut out of the wide surface around it. Rectangles are (name, layer, x0, z0, x1, z1).
BIOME_Y = -3.5
WIDE_SURFACES = [
    ("Reef", "Reef", -150, -150, 150, 150),
    ("Shallows", "Shallows", -150, 150, 150, 500),
    ("OpenSea", "OpenSea", -150, -500, 150, -150),
    ("OpenSea West", "OpenSea", -500, -500, -150, 500),
    ("OpenSea East", "OpenSea", 150, -500, 350, 500),
    ("DeepTrench", "DeepTrench", 350, -500, 500, 500),
]
# Where a mission's kills are made, a surface that breeds its creatures, inside the mission's zone.
PATCHES = [
    ("Kelp Beds", "EelBeds", -400, 50, -200, 250),  # the kelp forest
    ("Wreck Beds", "EelBeds", -100, -380, 20, -260),  # round the wreck
    ("Cave Waters", "SharkWaters", 180, -350, 300, -230),  # the caves' mouth
    ("Squid Flats", "SquidFlats", -10, 210, 90, 310),  # the shallows' squid flats
    ("Storm Drop", "StormWaters", -300, 220, -80, 440),  # west of the shallows
]


def cut(rect, hole):
    """`rect` without `hole`: up to four rectangles (west and east strips, south and north)."""
    name, layer, x0, z0, x1, z1 = rect
    hx0, hz0, hx1, hz1 = max(hole[2], x0), max(hole[3], z0), min(hole[4], x1), min(hole[5], z1)
    if hx0 >= hx1 or hz0 >= hz1:
        return [rect]
    parts = [(x0, z0, hx0, z1), (hx1, z0, x1, z1), (hx0, z0, hx1, hz0), (hx0, hz1, hx1, z1)]
    return [(name, layer) + p for p in parts if p[0] < p[2] and p[1] < p[3]]


def biomes():
    surfaces = list(WIDE_SURFACES)
    for hole in PATCHES:
        surfaces = [piece for rect in surfaces for piece in cut(rect, hole)]
    named, seen = [], {}
    for name, layer, x0, z0, x1, z1 in surfaces:
        # The first piece keeps the surface's name: the creature sets refer to it.
        seen[name] = seen.get(name, 0) + 1
        named.append((name if seen[name] == 1 else f"{name} {seen[name]}", layer, x0, z0, x1, z1))
    named += PATCHES
    objs = []
    for name, layer, x0, z0, x1, z1 in named:
        objs.append({"name": name, "layer": layer,
                     "transform": {"position": [r1((x0 + x1) / 2), BIOME_Y, r1((z0 + z1) / 2)]},
                     "components": [{"type": "BoxCollider",
                                     "size": [r1(x1 - x0), 1, r1(z1 - z0)]}]})
    one = lambda o: json.dumps(o, separators=(", ", ": "))
    return '{"name": "Biomes", "children": [\n' + ",\n".join("  " + one(o) for o in objs) + "]}"


def dump(place):
    """One object a line, each group's objects listed under it, so a diff shows what moved."""
    one = lambda o: json.dumps(o, separators=(", ", ": "))
    head = dict(place)
    children = head.pop("children")
    lines = [one(head)[:-1] + ', "children": [']
    for gi, group in enumerate(children):
        objs = group.get("children", [])
        rest = dict(group)
        rest.pop("children", None)
        lines.append(" " + one(rest)[:-1] + ', "children": [')
        for oi, obj in enumerate(objs):
            lines.append("   " + one(obj) + ("," if oi + 1 < len(objs) else ""))
        lines.append(" ]}" + ("," if gi + 1 < len(children) else ""))
    lines.append("]}")
    return "\n".join(lines)


def main():
    for build in PLACES_BUILT:
        place = build()
        name = place.name.replace(" ", "").replace("'", "")
        path = os.path.join(PLACES, name + ".json")
        with open(path, "w") as f:
            f.write(dump(place.to_json()) + "\n")
        print(os.path.relpath(path, ROOT))
    path = os.path.join(PLACES, "Biomes.json")
    with open(path, "w") as f:
        f.write(biomes() + "\n")
    print(os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
