// The content check of the quest lines: a step that nothing in the sea can complete is named
// with its mission, step and key. The sea here is a handful of objects in the shape the check
// reads (the scene's objects with their components' fields).
#include <gtest/gtest.h>

#include <string>

#include "game/CampaignCheck.h"

namespace {

using nlohmann::json;
using pelagic::CampaignCheck;

// An object is known by its full path from the root, as in "World/Pip"; there is no nesting in
// this list.
json Object(const std::string& path, json components) {
    return {{"path", path}, {"components", std::move(components)}};
}
json Component(const std::string& type, json fields) {
    return {{"type", type}, {"fields", std::move(fields)}};
}
// The kind decides whether the creature can be eaten: the fish is "Food" and meets an Eat step,
// while the eel keeps the default "Enemy" and does not.
json Creature(std::vector<std::string> keys, const char* kind = "Enemy") {
    return Component(
        "NPCBehaviour",
        {{"task_keys", keys}, {"reward", 10}, {"max_hp", 20}, {"obj_interractable_type", kind}});
}
// A speaker with a single dialog. The dialog has no text lines, so the portrait check has nothing
// to ask of these speakers.
json Quest(const char* type, const char* key, const char* wants = "NONE") {
    return Component("NPC", {{"consumeableResource", wants},
                             {"dialogs", json::array({{{"type", type}, {"key", key}}})}});
}

// A small sea: eels and fish spawn, orcas sit in the pool but no surface draws them, a quest
// wizard, a quest urchin, a quest log to knock, a crate to break, a kelp bulb to take, and an
// otter with a quest talk and the answer to a gift.
json Sea() {
    // A creature spawns when its pool's name, the path part after "Pull/", is among the keys of
    // the BotController's set. Eel and Fish are listed there and Orca is not, which is the one
    // difference that makes the orca's key unreachable.
    json objects = json::array({
        Object("Pull", {Component("MonoPull", json::object())}),
        Object("Pull/Eel/Template", {Creature({"eel"})}),
        Object("Pull/Fish/Template", {Creature({"fish"}, "Food")}),
        Object("Pull/Orca/Template", {Creature({"orca"})}),
        Object("Population",
               {Component("BotController",
                          {{"setOfBot", json::array({{{"keys", {"Eel", "Fish"}}}})}})}),
        Object("World/Wizard", {Creature({"wizard"}), Component("QuestItem", json::object())}),
        Object("World/Urchin", {Component("Food", {{"task_keys", {"urchin"}}}),
                                Component("QuestItem", json::object())}),
        Object("World/Log", {Component("ItemBehavoiur", {{"task_keys", {"driftwood"}}}),
                             Component("QuestItem", json::object())}),
        Object("World/Crate", {Component("BreakableObject", {{"taskKey", "rubble"}})}),
        Object("World/Kelp Bulb 1", {Component("Res", {{"resType", "TEST3"}})}),
        Object("World/Pip", {Quest("Quest", "pip_hello", "SideQuestStarFish")}),
        Object("World/Pip Gift", {Quest("Reaction", "pip_stars", "SideQuestStarFish")}),
        Object("World/Pip Offer", {Quest("SideQuest", "pip_offer")}),
        Object("World/Marker", json::array()),
    });
    return objects;
}

// One step without a zone: the radius is 0 and the point null until a test sets them. A null key
// leaves out task_keys_values altogether, which makes a step with nothing to count.
json Step(const char* kind, const char* key, int value = 1) {
    json step = {{"action_req", kind}, {"radius", 0.0}, {"point", nullptr}};
    if (key != nullptr)
        step["task_keys_values"] = json::array({{{"task_key", key}, {"value", value}}});
    return step;
}

// The check passes when `problem` is null, else fails naming mission 0's first step and `problem`.
void ExpectFirstStepCheck(const engine::Result<void>& checked, const char* problem) {
    // A null problem returns early, so the error text is read only from a failed result.
    if (problem == nullptr) {
        EXPECT_TRUE(checked.ok()) << checked.error();
        return;
    }
    ASSERT_FALSE(checked.ok());
    EXPECT_NE(checked.error().find("mission 0, step 0"), std::string::npos) << checked.error();
    EXPECT_NE(checked.error().find(problem), std::string::npos) << checked.error();
}

// The sea with one quest line of one mission holding `step`.
json WithStep(json step, bool side = false) {
    // The quest line is appended last, and the test of side items relies on that when it reaches
    // for it with back(). The single start position is null, which matters only to a step that
    // sets useStartPosition.
    json objects = Sea();
    json tasks = json::array({{{"subtasks", json::array({std::move(step)})}}});
    objects.push_back(Object(
        "Quests", {Component(side ? "SideTasksController" : "TaskController",
                             {{"tasks", tasks}, {"startPositions", json::array({nullptr})}})}));
    return objects;
}

TEST(CampaignCheck, EveryCounterMustBeMetBySomethingInTheSea) {
    struct Case {
        const char* kind;
        const char* key;
        bool side;
        const char* problem;  // nullptr: the step can be done
    };
    // Several rows are near misses. The wizard may be hit because it is a quest creature, but not
    // killed because it is in no pool. Pickups match by a part of the name, with case: "Kelp Bulb"
    // is in "World/Kelp Bulb 1" and "kelp bulb" is not. TalkTo wants the whole dialog key, so
    // "pip" fails beside "pip_hello", while Bring takes a part, so "stars" meets "pip_stars". A
    // main mission looks for Quest dialogs, a side quest for SideQuest ones.
    const Case cases[] = {
        {"Kill", "eel", false, nullptr},
        {"Kill", "orca", false, "no creature that spawns carries the key"},
        {"Kill", "wizard", false, "no creature that spawns carries the key"},
        {"Hit", "wizard", false, nullptr},
        {"Hit", "orca", false, "no creature that spawns or quest creature"},
        {"Eat", "fish", false, nullptr},
        {"Eat", "urchin", false, nullptr},
        {"Eat", "rubble", false, nullptr},
        {"Eat", "eel", false, "nothing to eat carries the key"},
        {"Destroy", "driftwood", false, nullptr},
        {"Destroy", "urchin", false, "no quest object to knock"},
        {"Get", "Kelp Bulb", false, nullptr},
        {"Get", "kelp bulb", false, "no pickup's name contains the key"},
        {"TalkTo", "pip_hello", false, nullptr},
        {"TalkTo", "pip", false, "no Quest dialog has the key"},
        {"TalkTo", "pip_offer", true, nullptr},
        {"TalkTo", "pip_hello", true, "no SideQuest dialog has the key"},
        {"DialogFollow", "pip_offer", true, nullptr},
        {"DialogFollow", "pip_offer", false, "never counts a DialogFollow step"},
        {"Bring", "stars", true, nullptr},
        {"Bring", "bones", true, "Reaction dialog whose key contains it"},
        {"Bring", "pip_stars", false, "never counts a Bring step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.key + (c.side ? " (side)" : ""));
        auto checked = CampaignCheck::Check(WithStep(Step(c.kind, c.key), c.side), "game.json");
        if (c.problem == nullptr) {
            EXPECT_TRUE(checked.ok()) << checked.error();
            continue;
        }
        // A row that should fail but passes ends the test here, since the lines below read the
        // error of a failed result.
        ASSERT_FALSE(checked.ok());
        // The full start of the message, for example: game.json: mission 0, step 0 (Kill), key
        // "orca": and then the problem.
        const std::string where = std::string("game.json: ") +
                                  (c.side ? "side quest 0" : "mission 0") + ", step 0 (" + c.kind +
                                  "), key \"" + c.key + "\": ";
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the error begins with that text.
        EXPECT_EQ(checked.error().rfind(where, 0), 0u) << checked.error();
        EXPECT_NE(checked.error().find(c.problem), std::string::npos) << checked.error();
    }
}

TEST(CampaignCheck, ZonesStartsAndStepsNoDeedEndsAreNamed) {
    // The eel can be killed, so the key itself is fine and the radius without a point is the only
    // thing wrong.
    json zone_without_point = Step("Kill", "eel");
    zone_without_point["radius"] = 20.0;
    json reach_nowhere = Step("Reach", nullptr);
    json start_unset = Step("Kill", "eel");
    // WithStep gives the mission a null start position, which is an error only once a step asks to
    // use it.
    start_unset["useStartPosition"] = true;
    json reach_marker = Step("Reach", nullptr);
    // The marker is an object with no components in Sea(), so the reference leads to something
    // that exists.
    reach_marker["point"] = {{"ref", "World/Marker"}, {"component", "Transform"}};
    reach_marker["radius"] = 10.0;
    json no_deed = Step("Kill", nullptr);
    // The same step as no_deed, now beside a Timer whose levelNumber 0 is the mission's own index;
    // that is what lets the mission end.
    json timed = WithStep(Step("Kill", nullptr));
    timed.push_back(Object("HUD/Timer", {Component("Timer", {{"levelNumber", 0}})}));
    struct Case {
        const char* name;
        json objects;
        const char* problem;
    };
    const Case cases[] = {
        {"zone without point", WithStep(zone_without_point), "a zone of radius 20"},
        {"reach nowhere", WithStep(reach_nowhere), "a Reach step needs a point and a radius"},
        {"start unset", WithStep(start_unset), "startPositions[0] is not set"},
        {"reach a marker", WithStep(reach_marker), nullptr},
        {"no deed, no timer", WithStep(no_deed), "only a timer on mission 0 could end it"},
        {"no deed, a timer", timed, nullptr},
        {"a side step without deeds completes at once", WithStep(Step("Kill", nullptr), true),
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFirstStepCheck(CampaignCheck::Check(c.objects, "game.json"), c.problem);
    }
}

TEST(CampaignCheck, ACampaignHoldsEveryMissionAndAQuestForEverySideItem) {
    // The line holds mission 0 alone, so with a last mission of 2 both 1 and 2 are absent, and the
    // error names the first gap.
    pelagic::CampaignRules to_two;
    to_two.last_mission = 2;
    auto short_story = CampaignCheck::Check(WithStep(Step("Kill", "eel")), "game.json", to_two);
    ASSERT_FALSE(short_story.ok());
    EXPECT_EQ(short_story.error(), "game.json: mission 1 is missing (the story runs to mission 2)");

    // A side quest that gets a kelp bulb, and one that gets every side item but the starfish.
    json objects = WithStep(Step("Get", "Kelp Bulb"), true);
    // Refers to the task list nested inside the last object. Adding to objects below moves the
    // outer elements but leaves their nested values where they are, so the reference still leads
    // to the same list.
    json& quests = objects.back()["components"][0]["fields"]["tasks"];
    json every_item = {{"subtasks", json::array()}};
    for (const char* kind :
         {"SideQuestJellyFish", "SideQuestGlowingCrystals", "SideQuestSkeleton",
          "SideQuestFishingNet", "SideQuestNecklace", "SideQuestPearl", "SideQuestJewelBox"}) {
        const std::string name = std::string("Lost ") + kind;
        // The pickup's name holds its kind, as in "World/Lost SideQuestPearl", so the Get step
        // added next with the kind as its key finds it.
        objects.push_back(Object("World/" + name, {Component("Res", {{"resType", kind}})}));
        every_item["subtasks"].push_back(Step("Get", kind));
    }
    // Copied in as side quest 1, so its steps have to be complete by now; later changes to
    // every_item would not reach it.
    quests.push_back(every_item);
    pelagic::CampaignRules items;
    items.every_side_item_quest = true;
    auto missing = CampaignCheck::Check(objects, "game.json", items);
    ASSERT_FALSE(missing.ok());
    // The whole text is compared: the seven other kinds are covered, so the starfish must be the
    // one item reported.
    EXPECT_EQ(missing.error(), "game.json: no side quest has the whale get a SideQuestStarFish");

    // The step's key is matched against the name, "World/Starfish", while the item it counts for
    // comes from resType. The key "Starfish" is not itself the name of a side item.
    objects.push_back(
        Object("World/Starfish", {Component("Res", {{"resType", "SideQuestStarFish"}})}));
    // Goes into side quest 0 and not the one with the other items, so the rule is met by the side
    // quests taken together.
    quests[0]["subtasks"].push_back(Step("Get", "Starfish"));
    EXPECT_TRUE(CampaignCheck::Check(objects, "game.json", items).ok());
}

TEST(CampaignCheck, TheThingsAZonedStepCountsLieWhereItsArrowLeads) {
    // The marker at the origin; a log to knock and a kelp bulb 50 units east, a log under the
    // marker 20 units down (depth does not matter: a player looks down from the zone).
    auto placed = [](json object, json position) {
        // The position sits on the object itself, beside path and components, and not among a
        // component's fields.
        object["position"] = std::move(position);
        return object;
    };
    struct Case {
        const char* kind;
        const char* key;
        int value;
        double radius;
        const char* problem;  // nullptr: enough of them lie in the zone
    };
    // Distance is measured flat. The log below the marker is at distance 0 although it lies 20
    // units down, so a radius of 10 holds it; the other log is 50 away. Two logs are therefore 1
    // of 2 at radius 10 and both at radius 60. The bulb at 50 is outside 30 and inside 60.
    const Case cases[] = {
        {"Destroy", "driftwood", 1, 10.0, nullptr},
        {"Destroy", "driftwood", 2, 10.0, "1 of the 2 things that count lie inside its zone"},
        {"Destroy", "driftwood", 2, 60.0, nullptr},
        {"Get", "Kelp Bulb", 1, 30.0, "0 of the 1 things that count lie inside its zone"},
        {"Get", "Kelp Bulb", 1, 60.0, nullptr},
        {"Eat", "urchin", 1, 30.0, nullptr},  // placed nowhere known: not looked at
        {"Kill", "eel", 3, 5.0, nullptr},     // spawned, not placed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.key + " radius " + std::to_string(c.radius));
        json step = Step(c.kind, c.key, c.value);
        // Written with a leading slash, unlike the reference in the test of zones and starts; both
        // forms must find the object.
        step["point"] = {{"ref", "/World/Marker"}};
        step["radius"] = c.radius;
        json objects = WithStep(step);
        // The marker in Sea() has no position, so one with the same path and a position is added
        // for the zone to be measured from.
        objects.push_back(placed(Object("World/Marker", json::array()), {0, -5, 0}));
        for (const auto& [name, at] : {std::pair<const char*, json>{"World/Log 2", {50, 0, 0}},
                                       {"World/Log 3", {0, -25, 0}}})
            objects.push_back(
                placed(Object(name, {Component("ItemBehavoiur", {{"task_keys", {"driftwood"}}}),
                                     Component("QuestItem", json::object())}),
                       at));
        objects.push_back(
            placed(Object("World/Far Kelp Bulb", {Component("Res", {{"resType", "TEST3"}})}),
                   {50, -2, 0}));
        // The sea's own log (World/Log) and kelp bulb carry no position and are not counted.
        ExpectFirstStepCheck(CampaignCheck::Check(objects, "game.json"), c.problem);
    }
}

TEST(CampaignCheck, EverySpeakerHasAPortrait) {
    // One dialog whose only line is spoken by the owner of the component, which is what makes a
    // portrait necessary.
    const json own_line = json::array({{{"type", "Quest"},
                                        {"key", "hello"},
                                        {"dialogText", json::array({{{"npcSpeech", true}}})}}});
    // The same dialog with npcSpeech false, so the two differ in nothing but who speaks.
    const json whale_line = json::array({{{"type", "Quest"},
                                          {"key", "hello"},
                                          {"dialogText", json::array({{{"npcSpeech", false}}})}}});
    struct Case {
        const char* type;
        json fields;
        bool ok;
    };
    // The rule holds for different kinds of component with dialogs, and an avatar left out counts
    // the same as a null one.
    const Case cases[] = {
        {"NPC", {{"dialogs", own_line}, {"avatar", "sprites/portraits/pip.png"}}, true},
        {"NPC", {{"dialogs", own_line}, {"avatar", nullptr}}, false},
        {"SideDialogChoise", {{"dialogs", own_line}}, false},
        {"DialogTrigger", {{"dialogs", own_line}, {"avatar", ""}}, false},
        // Only the whale speaks: its own portrait is shown.
        {"StartMonolog", {{"dialogs", whale_line}, {"avatar", nullptr}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.fields.dump());
        // The plain sea passes by itself, so any error comes from the speaker added to it.
        json objects = Sea();
        objects.push_back(Object("World/Speaker", {Component(c.type, c.fields)}));
        auto checked = CampaignCheck::Check(objects, "game.json");
        if (c.ok) {
            EXPECT_TRUE(checked.ok()) << checked.error();
            continue;
        }
        ASSERT_FALSE(checked.ok());
        EXPECT_EQ(checked.error(), std::string("game.json: World/Speaker (") + c.type +
                                       ") speaks in its dialogs but has no portrait (avatar)");
    }
}

TEST(CampaignCheck, ASceneWithoutQuestLinesPasses) {
    // The sea has no TaskController and no SideTasksController, and under the default rules that
    // is no error.
    EXPECT_TRUE(CampaignCheck::Check(Sea(), "menu.json").ok());
}

}  // namespace
