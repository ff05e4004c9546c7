"""The campaign as data: missions 3 to 36 and side quests 3 to 8, as docs/story.md tells them.

Read by tools/make_campaign.py, which writes them into the quest lines of the game scene. A step
is (kind, counters, where, text, description) plus options; `where` is a marker of a place
(World/<Place>/Markers/<Marker>) or None. Missions 0 to 2 and side quests 1 and 2 are authored
with the quest machinery and kept as they are.
"""

HOME = "World/Home Reef/Markers/"
GARDENS = "World/Coral Gardens/Markers/"
SHALLOWS = "World/Sunlit Shallows/Markers/"
KELP = "World/Kelp Forest/Markers/"
WRECK = "World/The Wreck/Markers/"
CAVES = "World/Blackwater Caves/Markers/"
TRENCH = "World/The Trench/Markers/"
COVE = "World/Island Cove/Markers/"


def step(kind, counters, where, text, description, radius=None, start=False, on=(), off=(),
         off_after=(), on_after=()):
    return {"kind": kind, "counters": list(counters), "where": where, "text": text,
            "description": description, "radius": radius, "start": start, "on": list(on),
            "off": list(off), "off_after": list(off_after), "on_after": list(on_after)}


# mission number -> (title, start position marker, reward, steps)
MISSIONS = {
    3: ("A Bed in the Sand", HOME + "Start", 40, [
        step("Reach", [], HOME + "Sleeping Hollow", "Find the sleeping hollow",
             "Old Turtle: a tired whale makes foolish choices.\\nSwim to the sandy hollow by the "
             "reef and sleep there until you are rested.", radius=8),
        step("TalkTo", [("turtle_rested", 1)], None, "Tell Old Turtle you slept",
             "Sleep in the hollow (the sleep button), then swim back to Old Turtle."),
    ]),
    4: ("Ink and Bluster", HOME + "Start", 50, [
        step("Reach", [], SHALLOWS + "Squid Flats", "Swim north to the Squid Flats",
             "Reef Keeper: squid are stealing my polyps!\\nThey hide on the flats north of the "
             "reef.", radius=40),
        step("Hit", [("squid", 3)], None, "Bite squid three times",
             "Squid flee when bitten. Bite them to drive them off."),
        step("Kill", [("squid", 2)], SHALLOWS + "Squid Flats", "Beat two squid on the flats",
             "Finish two squid on the flats. They are weak: a few bites will do.", radius=100),
    ]),
    5: ("The Drifter's Rumour", HOME + "Start", 60, [
        step("TalkTo", [("drifter_rumour", 1)], None, "Listen to the Drifter",
             "The Drifter has heard something in the currents.",
             on=["World/Coral Gardens/Quest/Coral Sprigs"]),
        step("Reach", [], GARDENS + "Gardens", "Swim to the Coral Gardens",
             "The gardens lie to the south-east of the reef.", radius=30),
        step("Get", [("Coral Sprig", 3)], None, "Take three coral sprigs",
             "Take three sprigs of coral for the Reef Keeper."),
    ]),
    6: ("Storm Rubble", GARDENS + "Gardens Start", 60, [
        step("Eat", [("rubble", 4)], GARDENS + "Gardens", "Knock the rubble off the coral",
             "Reef Keeper: the storm dropped rocks on my gardens!\\nSwim into them to tip them "
             "off the polyps.", radius=45, start=True, on=["World/Coral Gardens/Quest/Rubble"]),
        step("TalkTo", [("keeper_gardens", 1)], HOME + "Keeper's Coral", "Tell the Reef Keeper",
             "Swim back to the Reef Keeper on the home reef.", radius=15),
    ]),
    7: ("Race to the Buoy", SHALLOWS + "Shallows Start", 70, [
        step("TalkTo", [("dash_race", 1)], None, "Talk to Dash",
             "A dolphin is circling the big rock in the shallows.", start=True),
        step("Reach", [], SHALLOWS + "Sandbar Buoy", "Race to the red buoy",
             "Dash: first to the red buoy on the sandbar and back wins!", radius=10),
        step("Reach", [], SHALLOWS + "Dash's Rock", "Race back to Dash's rock",
             "Back to the rock, fast!", radius=10),
        step("TalkTo", [("dash_beaten", 1)], None, "Talk to Dash",
             "See what Dash has to say now."),
    ]),
    8: ("Gold in the Shallows", SHALLOWS + "Shallows Start", 70, [
        step("Eat", [("coin", 5)], None, "Grab five gold coins",
             "Dash: shiny things in the shallows! Bet you can't grab five before I do.\\nSwim "
             "through the gold coins to take them."),
        step("Hit", [("ray", 2)], None, "Bite two rays",
             "Dash: the rays are getting bossy. Show them who's bigger."),
        step("Kill", [("ray", 1)], None, "Beat a ray",
             "Dash: ha! Now finish one, Big Blue, and they'll leave the shallows alone."),
    ]),
    9: ("Driftwood", SHALLOWS + "Shallows Start", 80, [
        step("Destroy", [("driftwood", 4)], SHALLOWS + "Dash's Rock", "Knock away four driftwood logs",
             "Old Turtle: driftwood from the storm floats over the shallows.\\nKnock the logs "
             "away before they fall on the reef.", radius=80,
             on=["World/Sunlit Shallows/Quest/Driftwood"]),
        step("TalkTo", [("turtle_driftwood", 1)], HOME + "Turtle Rock", "Tell Old Turtle",
             "Swim home to Old Turtle.", radius=15),
    ]),
    10: ("A Song in the Kelp", HOME + "Start", 90, [
        step("Reach", [], KELP + "Forest Edge", "Swim west to the Kelp Forest",
             "Old Turtle: the otters of the kelp forest hear everything.\\nGo west.", radius=25,
             on=["World/Kelp Forest/Quest/Kelp Bulbs"]),
        step("TalkTo", [("pip_hello", 1)], KELP + "Otter Raft", "Talk to Pip on the raft",
             "Someone is floating on the kelp raft in the middle of the forest.", radius=10),
        step("Get", [("Kelp Bulb", 3)], None, "Take three kelp bulbs",
             "Pip needs kelp bulbs for the raft."),
    ]),
    11: ("One of Your Own", HOME + "Start", 100, [
        step("TalkTo", [("turtle_herd", 1)], None, "Talk to Old Turtle",
             "Old Turtle has news of a whale."),
        step("Reach", [], HOME + "Azure's Shoal", "Find the whale by the shoal",
             "A whale swims by the shoal north of the reef.\\nFrom level 5 a whale will join "
             "your herd: swim up to her and add her to the herd.", radius=12),
        step("TalkTo", [("turtle_herd_done", 1)], None, "Tell Old Turtle",
             "Tell Old Turtle about the whale."),
    ]),
    12: ("Eels in the Roots", KELP + "Forest Start", 120, [
        step("Kill", [("eel", 3)], KELP + "Forest Heart", "Drive three eels from the kelp",
             "Pip: eels! In the roots! Oh, oh, oh!\\nBeat three eels inside the forest.",
             radius=160, start=True),
        step("TalkTo", [("pip_eels", 1)], None, "Tell Pip", "Swim back to Pip's raft."),
    ]),
    13: ("Urchin Supper", KELP + "Forest Start", 120, [
        step("Eat", [("urchin", 5)], KELP + "Clearing", "Eat five purple urchins in the clearing",
             "Pip: the purple urchins are eating the kelp!\\nEat them, all five, in the "
             "clearing.", radius=20, on=["World/Kelp Forest/Quest/Urchins"]),
    ]),
    14: ("The Haunted Ship", HOME + "Start", 200, [
        step("TalkTo", [("drifter_ship", 1)], None, "Listen to the Drifter",
             "The Drifter has a story about a ship."),
        step("TalkTo", [("lanterna_hello", 1)], WRECK + "Wreck", "Find the light in the wreck",
             "Far to the south a ship lies on its side. A light moves in its hold.", radius=30),
    ]),
    15: ("Barnacles", WRECK + "Wreck Start", 220, [
        step("Destroy", [("barnacle", 3)], WRECK + "Hold", "Knock the barnacle crust off the hatch",
             "Lanterna: my hold is sealed with barnacles, my dear.\\nKnock them off the hatch.",
             radius=20, start=True, on=["World/The Wreck/Quest/Barnacles"],
             off_after=["World/The Wreck/Scenery/Hold Door"]),
        step("Kill", [("eel", 2)], WRECK + "Wreck", "Beat two eels by the wreck",
             "Eels have come out of the hold. Beat two by the wreck.", radius=140),
    ]),
    16: ("The Captain's Locket", WRECK + "Wreck Start", 230, [
        step("Get", [("Captain's Locket", 1)], WRECK + "Hold", "Take the captain's locket from the hold",
             "Lanterna: somewhere in the hold lies the captain's locket.", radius=12,
             on=["World/The Wreck/Quest/Locket"], off=["World/The Wreck/Scenery/Hold Door"]),
        step("TalkTo", [("lanterna_locket", 1)], None, "Talk to Lanterna about the locket",
             "Give Lanterna the locket."),
    ]),
    17: ("Old Pinch", WRECK + "Wreck Start", 240, [
        step("Reach", [], CAVES + "Caves Mouth", "Swim east to the Blackwater Caves",
             "Lanterna: Old Pinch lives in the caves to the east.", radius=25,
             off_after=["World/Blackwater Caves/Scenery/Rockfall"]),
        step("TalkTo", [("pinch_deal", 1)], CAVES + "Grotto", "Talk to Old Pinch in the grotto",
             "The rockfall has shifted. Swim in and find the crab.", radius=15),
    ]),
    18: ("Glow in the Dark", CAVES + "Caves Start", 320, [
        step("Get", [("Cave Crystal", 4)], CAVES + "Grotto", "Take four blue cave crystals",
             "Old Pinch: four blue crystals, friend, and we'll talk business.", radius=25,
             on=["World/Blackwater Caves/Quest/Cave Crystals"],
             off=["World/Blackwater Caves/Scenery/Rockfall"]),
        step("TalkTo", [("pinch_crystals", 1)], None, "Talk to Old Pinch about the crystals",
             "Swim back to Old Pinch."),
    ]),
    19: ("Stingers", CAVES + "Caves Start", 420, [
        step("Kill", [("shark", 2)], None, "Beat two sharks",
             "Old Pinch: sharks keep my customers away. Two fewer would be good for business."),
        step("Kill", [("eel", 2)], CAVES + "Caves Mouth", "Beat two eels at the caves",
             "And the eels at my door, friend.", radius=130),
    ]),
    20: ("A Calf", HOME + "Nursery Start", 220, [
        step("Reach", [], HOME + "Nursery Lagoon", "Swim to the nursery lagoon",
             "Old Turtle: the nursery is warm this season.\\nFrom level 10 a herd whale can "
             "have a calf with you: breed with one there.", radius=15),
        step("TalkTo", [("turtle_calf", 1)], None, "Tell Old Turtle",
             "Swim to Old Turtle."),
    ]),
    21: ("The Dimming", HOME + "Start", 230, [
        step("TalkTo", [("drifter_dimming", 1)], None, "Listen to the Drifter",
             "The Drifter feels the water growing colder."),
        step("Reach", [], TRENCH + "Trench Rim", "Swim east to the trench rim",
             "Past the caves the sea floor drops away.", radius=20),
        step("TalkTo", [("rim_thoughts", 1)], None, "Look down into the trench",
             "Look down into the dark.", on=["World/The Trench/Voices/Rim Thoughts"]),
    ]),
    22: ("Into the Deep", TRENCH + "Rim Start", 250, [
        step("Reach", [], TRENCH + "Abyss Floor", "Dive to the floor of the trench",
             "Something old breathes at the bottom of the trench.\\nDive, and come up for air "
             "when you need it.", radius=20, start=True),
        step("TalkTo", [("nerith_hello", 1)], TRENCH + "Nerith's Ledge", "Talk to Nerith on her ledge",
             "A great shape waits on a ledge.", radius=12),
    ]),
    23: ("Teeth of the Abyss", TRENCH + "Abyss Start", 280, [
        step("Kill", [("shark", 2)], TRENCH + "Abyss Floor", "Beat two sharks in the trench",
             "Nerith: the deep has teeth. Show them yours.", radius=150, start=True),
        step("Hit", [("orca", 3)], TRENCH + "Abyss Floor", "Bite an orca three times",
             "An orca hunts in the deep. Bite it three times and it will keep away from "
             "Nerith's ledge. Swim off when it turns on you.", radius=150),
    ]),
    24: ("Heartlight Shards", TRENCH + "Abyss Start", 300, [
        step("Get", [("Vent Shard", 2)], TRENCH + "Black Vent", "Take two vent shards",
             "Nerith: the Heartlight broke. Its pieces glow by the hot vents.", radius=60,
             on=["World/The Trench/Quest/Vent Shards"]),
        step("TalkTo", [("nerith_shards", 1)], None, "Talk to Nerith about the shards",
             "Take the shards to Nerith's ledge."),
    ]),
    25: ("The Glimmer Path", TRENCH + "Abyss Start", 320, [
        step("Reach", [], TRENCH + "Black Vent", "Search by the black vent",
             "Nerith thinks the last shard fell by the black vent.\\nThe glimmer shrimp by "
             "the ledge know the deep: eat one and follow where it leads.", radius=12,
             on=["World/The Trench/Quest/Arch Shard", "World/The Trench/Quest/Glimmer Shrimp"]),
        step("Get", [("Arch Shard", 1)], TRENCH + "Sunken Arch", "Take the arch shard",
             "The last shard lies under the sunken arch.", radius=15,
             # Its way shown, the glimmer shrimp goes: eaten on a later mission it would move
             # that mission's zone to the arch.
             off_after=["World/The Trench/Quest/Glimmer Shrimp"]),
    ]),
    26: ("The Heartlight", TRENCH + "Abyss Start", 350, [
        step("TalkTo", [("nerith_heartlight", 1)], TRENCH + "Nerith's Ledge",
             "Talk to Nerith about the last shard", "Bring Nerith the last shard.", radius=12,
             on_after=["World/The Trench/Scenery/Heartlight"]),
        step("Reach", [], TRENCH + "Trench Rim", "Swim up to the trench rim",
             "Nerith: go up, whale. Tell them.", radius=20),
    ]),
    27: ("Landfall", COVE + "Cove Start", 360, [
        step("Reach", [], COVE + "Cove", "Swim into the island's cove",
             "Dragons circle the island north of the reef. Something watches from the cove.",
             radius=12, start=True),
        step("TalkTo", [("skerry_hello", 1)], COVE + "Skerry's Rock", "Talk to Skerry the gull",
             "A one-eyed gull sits on a rock at the waterline.", radius=8),
    ]),
    28: ("Scorched Totems", COVE + "Cove Start", 380, [
        step("Destroy", [("totem", 3)], COVE + "Wizard Shore", "Knock down three totems",
             "Skerry: the robed fools set totems in the shallows to call the dragons.\\nKnock "
             "'em down.", radius=45, on=["World/Island Cove/Quest/Totems"]),
        step("TalkTo", [("skerry_totems", 1)], COVE + "Skerry's Rock", "Tell Skerry",
             "Swim back to Skerry.", radius=12),
    ]),
    29: ("Robes and Sparks", COVE + "Cove Start", 400, [
        step("Hit", [("wizard", 6)], COVE + "Wizard Shore", "Bite the wizards six times",
             "Skerry: the wizards stand in the shallows by the east shore.\\nBite 'em till "
             "they run. Mind their fire.", radius=70),
    ]),
    30: ("Fire From Above", COVE + "Cove Start", 420, [
        step("Kill", [], COVE + "Cove", "Swim in the cove until the dragons tire",
             "Skerry: they're angry now. Stay in the cove and live through it, ninety "
             "seconds.\\nDive deep when the fire falls.", radius=40,
             on=["HUD/MissionBox/Timer"]),
    ]),
    31: ("The Wizard's Chest", COVE + "Cove Start", 450, [
        step("Get", [("Wizard's Chest", 1)], COVE + "Cove", "Take the wizards' chest",
             "Skerry: they left their chest on the west shore shallows.", radius=75,
             on=["World/Island Cove/Quest/Wizard's Chest"], off=["HUD/MissionBox/Timer"]),
        step("TalkTo", [("skerry_chest", 1)], COVE + "Skerry's Rock", "Talk to Skerry about the chest",
             "Give the chest to Skerry.", radius=12),
    ]),
    32: ("The Roost", COVE + "Roost Start", 480, [
        step("Reach", [], COVE + "Roost", "Swim to the dragons' roost",
             "The dragons sleep on the north cliff. Swim under it, and keep clear of the "
             "wizards' shore.", radius=15, start=True),
        step("Kill", [("ray", 3)], COVE + "Roost", "Beat three rays at the roost",
             "The rays guard the roost. Beat three.", radius=80),
    ]),
    33: ("Storm Tide", SHALLOWS + "Shallows Start", 500, [
        step("TalkTo", [("dash_storm", 1)], SHALLOWS + "Dash's Rock", "Talk to Dash",
             "Dash is in a state by his rock.", radius=15),
        step("Kill", [("shark", 3)], SHALLOWS + "Storm Drop", "Beat three sharks at the west drop",
             "Sharks came in on the storm tide where the shallows drop away to the west. "
             "Beat three there.", radius=60),
    ]),
    34: ("The Last Lights", TRENCH + "Abyss Start", 550, [
        step("TalkTo", [("nerith_song", 1)], TRENCH + "Nerith's Ledge", "Talk to Nerith",
             "Nerith calls from the deep.", radius=12, start=True),
        step("Hit", [("orca", 3)], TRENCH + "Abyss Floor", "Bite the orcas three times",
             "The old hunters followed the dark. Bite them till they leave the trench.",
             radius=150),
    ]),
    35: ("The Song Returns", HOME + "Start", 600, [
        step("TalkTo", [("turtle_farewell", 1)], None, "Talk to Old Turtle",
             "Old Turtle is waiting at home."),
        step("Reach", [], SHALLOWS + "Current Gate", "Swim north to the Great Current",
             "The Great Current runs past the far north of the shallows.", radius=20),
    ]),
    36: ("Pelagic", SHALLOWS + "Gate Start", 1000, [
        step("TalkTo", [("pod_song", 1)], SHALLOWS + "Current Gate", "Swim to the gate and listen",
             "Sing, and listen.", radius=20, start=True),
    ]),
}

# side quest -> (title, item, giver object, reward, template or None, steps)
SIDE_QUESTS = {
    3: ("Black Pearl", "SideQuestPearl", 150, [
        step("DialogFollow", [("pinch_pearl_offer", 1)], None, "Swim to Old Pinch and hear his offer",
             "Old Pinch has a job for you."),
        step("Get", [("Black Pearl", 1)], None, "Take the black pearl",
             "Old Pinch: a black pearl fell by the cave walls. Find it, friend."),
        step("Bring", [("pinch_pearl", 1)], None, "Give Old Pinch the pearl",
             "Give the pearl to Old Pinch."),
    ]),
    4: ("The Jewel Box", "SideQuestJewelBox", 150, [
        step("TalkTo", [("lanterna_box", 1)], None, "Talk to Lanterna",
             "Lanterna has lost something."),
        step("Get", [("Jewel Box", 1)], None, "Take the jewel box",
             "Where the wreck's shadow meets the sand."),
        step("Bring", [("lanterna_box_back", 1)], None, "Give Lanterna her box",
             "Give the box to Lanterna."),
    ]),
    5: ("Moon Jellies", "SideQuestJellyFish", 100, [
        step("Hit", [("ray", 2)], None, "Chase off two rays",
             "Dash: the rays keep chasing the moon jelly. Bite two of them."),
        step("Get", [("Moon Jelly", 1)], None, "Take the moon jelly",
             "A moon jelly glows in the shallows."),
        step("Bring", [("dash_jelly", 1)], None, "Give Dash the moon jelly",
             "Give the moon jelly to Dash."),
    ]),
    6: ("Fallen Stars", "SideQuestStarFish", 120, [
        step("Get", [("Starfish", 3)], None, "Gather three starfish",
             "Pip: the starfish fell off the kelp!"),
        step("Bring", [("pip_stars", 1)], None, "Give Pip the starfish",
             "Give the starfish to Pip."),
    ]),
    7: ("Lamp Crystals", "SideQuestGlowingCrystals", 250, [
        step("Kill", [("eel", 3)], TRENCH + "Abyss Floor", "Beat three eels in the trench",
             "Nerith: eels guard the crystals.", radius=150),
        step("Get", [("Glowing Crystal", 1)], None, "Take the glowing crystal",
             "A crystal glows by the trench wall."),
        step("Bring", [("nerith_crystal", 1)], None, "Give Nerith the crystal",
             "Give the crystal to Nerith."),
    ]),
    8: ("The Old Whale's Bones", "SideQuestSkeleton", 200, [
        step("DialogFollow", [("skerry_bones_offer", 1)], None, "Swim to Skerry and hear him out",
             "Skerry has seen something on the sea floor."),
        step("Get", [("Whale Bone", 1)], None, "Take the old whale's bone",
             "Skerry: an old whale's bone lies below the cove."),
        step("TalkTo", [("turtle_bones", 1)], None, "Talk to Old Turtle about the bone",
             "Old Turtle will know what to do with it."),
    ]),
}
