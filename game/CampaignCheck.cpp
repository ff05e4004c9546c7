/*
 * Turns a scene into JSON and tests its quest lines against it, stopping at the first problem with
 * an error message. Describe walks the object tree into a flat array; Check feeds that array to
 * SeaIndex, which sorts task keys, pickups, dialogs, timers and positions into lookup tables, then
 * runs CheckLine over each quest controller, which asks Unmet and OutsideZone about the steps.
 * CheckCompleteness comes last because it needs the controllers found on the way. Unmet and
 * OutsideZone return "" for no complaint, and CheckLine puts file, mission and step in front of
 * what they say. A registration at program start hooks this into the content check.
 */
#include "game/CampaignCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/ResType.h"
#include "engine/scene/Asset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"

namespace pelagic {

namespace {

using nlohmann::json;

// Gives a null json when the component has no fields object or lacks the name, so callers can go
// straight to is_array() or is_string() without testing for presence first.
const json& Field(const json& component, const char* name) {
    // Static because a reference to it is returned: a local null would be gone by the time the
    // caller reads it.
    static const json kNull;
    const json& fields = component.contains("fields") ? component["fields"] : kNull;
    if (fields.is_object() && fields.contains(name))
        return fields[name];
    return kNull;
}

// A value that is not a string, null included, reads as "", so a missing field and an empty one
// are treated alike.
std::string Str(const json& j) {
    return j.is_string() ? j.get<std::string>() : std::string();
}

// Elements that are not strings are dropped without complaint, and anything but an array gives an
// empty list: ["a", 3, "b"] becomes a, b.
std::vector<std::string> Strings(const json& j) {
    std::vector<std::string> out;
    if (j.is_array())
        for (const json& e : j)
            if (e.is_string())
                out.push_back(e.get<std::string>());
    return out;
}

// The object must have a "components" entry, since a const lookup cannot create a missing key.
bool Has(const json& object, const char* type) {
    for (const json& c : object["components"])
        if (Str(c["type"]) == type)
            return true;
    return false;
}

// Goes by the shape of the fields, not the type name, so a new kind is recognised as long as it
// keeps all three. Renaming one of them would stop its creatures from being indexed as creatures.
bool IsCreature(const json& component) {
    // Every creature kind carries the creature's reward and health beside its quest keys.
    return Field(component, "task_keys").is_array() && !Field(component, "reward").is_null() &&
           !Field(component, "max_hp").is_null();
}

// Creatures that are eaten alive: the index puts their keys into the eat sets and keeps them out
// of kill.
bool IsPassiveCreature(const json& component) {
    return IsCreature(component) && (Str(Field(component, "obj_interractable_type")) == "Food" ||
                                     Str(component["type"]) == "Coin");
}

// Whether any line of `dialogs` is the speaker's own (the whale's lines show the whale).
bool SpeaksItself(const json& dialogs) {
    // A line without the npcSpeech flag counts as the whale's, and a dialog whose dialogText is
    // not an array adds nothing.
    for (const json& d : dialogs) {
        const json& lines = d.value("dialogText", json());
        if (lines.is_array())
            for (const json& line : lines)
                if (line.value("npcSpeech", false))
                    return true;
    }
    return false;
}

// One dialog together with the component it came from. A component with five dialogs yields five
// of these, each repeating holder and wants.
struct DialogSource {
    std::string holder;  // the object path, for messages
    std::string component;
    json dialog;
    std::string wants;  // an NPC's consumeableResource
};

// What the scene offers the quest lines, gathered once.
struct SeaIndex {
    // Task keys by the deed that can count them. Eating has two sets because the lines differ: a
    // breakable object's key serves only the main line, while creatures eaten alive serve both.
    std::set<std::string> kill, hit, eat_main, eat_side, destroy;
    // Lists rather than sets, because keys are searched for inside the names. Both grow together:
    // index i is the same pickup in each.
    std::vector<std::string> resource_names;
    std::vector<std::string> resource_kinds;  // beside resource_names
    std::vector<DialogSource> dialogs;
    // The levelNumber of each Timer, compared with the mission's index in CheckLine.
    std::set<int> timer_levels;
    std::vector<std::string> faceless;  // "path (component)" of speakers without a portrait
    // Where the things a step counts lie: what counts (kind:key or pickup name) -> positions.
    struct Placed {
        std::string kind;               // "Eat", "Destroy" or "Get"
        std::vector<std::string> keys;  // task keys, or the pickup's name for Get
        json position;
    };
    // Filled only from objects that have a position; without any, the zone test has nothing to
    // judge and passes.
    std::vector<Placed> placed;
    std::map<std::string, json> positions;  // object path -> its position, when described

    // Two passes are needed: whether an object is a spawn template depends on the pool's path and
    // the spawned keys, and the objects holding those may come later in the array than the
    // templates themselves.
    explicit SeaIndex(const json& objects) {
        std::string pool;
        std::set<std::string> spawned_keys;
        for (const json& o : objects) {
            for (const json& c : o["components"]) {
                const std::string type = Str(c["type"]);
                if (type == "MonoPull")
                    pool = Str(o["path"]);
                if (type == "BotController" && Field(c, "setOfBot").is_array())
                    for (const json& set : Field(c, "setOfBot"))
                        for (const std::string& key : Strings(set.value("keys", json())))
                            spawned_keys.insert(key);
            }
        }
        for (const json& o : objects) {
            const std::string path = Str(o["path"]);
            if (o.contains("position"))
                positions[path] = o["position"];
            bool spawns = false;
            // With pool "Sea/Pool" and key "Shark" the category is "Sea/Pool/Shark/".
            // "Sea/Pool/Shark/Big" is a template, but "Sea/Pool/Shark/Big/Fin" has a further slash
            // and is not. The closing slash also keeps "Sea/Pool/Sharks/Big" out.
            for (const std::string& key : spawned_keys) {
                const std::string category = pool + "/" + key + "/";
                // A template: a direct child of a pool category the population draws from.
                if (!pool.empty() && path.rfind(category, 0) == 0 &&
                    path.find('/', category.size()) == std::string::npos)
                    spawns = true;
            }
            // The markers are components of their own beside the one that holds the keys, so they
            // are looked up for the whole object before its components are sorted.
            const bool quest_item = Has(o, "QuestItem");
            const bool side_item = Has(o, "SideQuestItem");
            for (const json& c : o["components"]) {
                const std::string type = Str(c["type"]);
                const std::vector<std::string> keys = Strings(Field(c, "task_keys"));
                // Tested before the type names, so a Food component with all the creature fields
                // is handled as a creature and must spawn to be eaten; the Food branch below is
                // for the rest.
                if (IsCreature(c)) {
                    if (spawns && !IsPassiveCreature(c))
                        kill.insert(keys.begin(), keys.end());
                    if (spawns && IsPassiveCreature(c)) {
                        eat_main.insert(keys.begin(), keys.end());
                        eat_side.insert(keys.begin(), keys.end());
                    }
                    // Wider than kill: a quest creature can be hit without being a spawn template,
                    // but that alone does not let it meet a Kill step.
                    if ((spawns && !IsPassiveCreature(c)) || quest_item)
                        hit.insert(keys.begin(), keys.end());
                } else if (type == "Food" || type == "NPCBehaviour") {
                    if (quest_item) {
                        eat_main.insert(keys.begin(), keys.end());
                        if (o.contains("position"))
                            placed.push_back({"Eat", keys, o["position"]});
                    }
                    if (side_item)
                        eat_side.insert(keys.begin(), keys.end());
                } else if (type == "ItemBehavoiur" && quest_item) {
                    destroy.insert(keys.begin(), keys.end());
                    if (o.contains("position"))
                        placed.push_back({"Destroy", keys, o["position"]});
                } else if (type == "BreakableObject") {
                    eat_main.insert(Str(Field(c, "taskKey")));
                } else if (type == "Res") {
                    // For a path without a slash rfind gives npos, and npos + 1 wraps to 0, so the
                    // whole path is the name.
                    const std::string name = path.substr(path.rfind('/') + 1);
                    resource_names.push_back(name);
                    resource_kinds.push_back(Str(Field(c, "resType")));
                    if (o.contains("position"))
                        placed.push_back({"Get", {name}, o["position"]});
                } else if (type == "Timer" && Field(c, "levelNumber").is_number_integer()) {
                    timer_levels.insert(Field(c, "levelNumber").get<int>());
                }
                // Stands outside the chain above because a component of any type may speak,
                // including those already sorted by their keys.
                if (Field(c, "dialogs").is_array()) {
                    for (const json& d : Field(c, "dialogs"))
                        dialogs.push_back({path, type, d, Str(Field(c, "consumeableResource"))});
                    if (SpeaksItself(Field(c, "dialogs")) && Str(Field(c, "avatar")).empty())
                        faceless.push_back(path + " (" + type + ")");
                }
            }
        }
    }

    // With `exact` false the key only has to occur inside the dialog's key: "Turtle" is met by
    // "TurtleThanks". The type must match in full either way.
    bool HasDialog(const char* type, const std::string& key, bool exact) const {
        for (const DialogSource& s : dialogs) {
            const std::string k = Str(s.dialog.value("key", json()));
            if (Str(s.dialog.value("type", json())) == type &&
                (exact ? k == key : k.find(key) != std::string::npos))
                return true;
        }
        return false;
    }
    // Bring needs an NPC that really wants something: an absent consumeableResource reads as ""
    // and is refused just like "NONE".
    bool HasReaction(const std::string& key) const {
        for (const DialogSource& s : dialogs)
            if (s.component == "NPC" && !s.wants.empty() && s.wants != "NONE" &&
                Str(s.dialog.value("type", json())) == "Reaction" &&
                Str(s.dialog.value("key", json())).find(key) != std::string::npos)
                return true;
        return false;
    }
    // "Pearl" is met by a pickup named "BlackPearl2" but not by one named "pearl".
    bool HasResource(const std::string& key) const {
        for (const std::string& name : resource_names)
            if (name.find(key) != std::string::npos)  // ordinal, case-sensitive
                return true;
        return false;
    }
};

// What is wrong with one counter of a step, or "" when something in the sea can meet it.
std::string Unmet(const SeaIndex& sea, bool side, const std::string& kind, const std::string& key,
                  bool first) {
    // Kill, Hit, Eat and Destroy look the whole key up in a set, so a partial match is no match;
    // Get, Bring and later dialog counters accept the key as part of a longer one.
    if (kind == "Kill")
        return sea.kill.count(key) ? "" : "no creature that spawns carries the key";
    if (kind == "Hit")
        return sea.hit.count(key) ? ""
                                  : "no creature that spawns or quest creature carries the key";
    if (kind == "Eat") {
        const auto& keys = side ? sea.eat_side : sea.eat_main;
        return keys.count(key) ? ""
                               : "nothing to eat carries the key (a creature eaten alive, a "
                                 "quest food or a breakable object)";
    }
    if (kind == "Destroy")
        return sea.destroy.count(key) ? "" : "no quest object to knock carries the key";
    if (kind == "Get")
        return sea.HasResource(key) ? "" : "no pickup's name contains the key";
    // The side is tested first, so a Bring step on the main line is refused even if a fitting
    // character exists.
    if (kind == "Bring")
        return !side                  ? "the main quest line never counts a Bring step"
               : sea.HasReaction(key) ? ""
                                      : "no character who wants an item answers with a "
                                        "Reaction dialog whose key contains it";
    if (kind == "TalkTo" || kind == "DialogFollow") {
        if (kind == "DialogFollow" && !side)
            return "the main quest line never counts a DialogFollow step";
        // The two lines draw on separate dialog types, so a "Quest" dialog with the right key does
        // not help a side quest.
        const char* type = side ? "SideQuest" : "Quest";
        // The first counter also picks the dialog, by its exact key.
        if (!sea.HasDialog(type, key, first))
            return std::string("no ") + type + " dialog " +
                   (first ? "has the key" : "has a key containing it");
        return "";
    }
    // A kind not handled above draws no complaint here. CheckLine skips Reach before calling, as
    // arriving in the zone is the whole step.
    return "";
}

// Across the sea, not in depth: under the zone is where a player looks once the arrow goes out.
float FlatDistance(const json& a, const json& b) {
    // Index 0 is x and 2 is z; y is left out. From (0, 50, 0) to (3, -10, 4) the distance is 5,
    // however far apart the depths are.
    const float dx = a[0].get<float>() - b[0].get<float>();
    const float dz = a[2].get<float>() - b[2].get<float>();
    return std::sqrt(dx * dx + dz * dz);
}

// A step with a zone shows the arrow there: what it counts that lies in the scene (quest foods,
// knockables, pickups) must lie in the zone, or the arrow leads a player away from it. What the
// population spawns or a side quest's container brings is not placed in the scene and is not
// looked at here. "" when the zone holds enough.
std::string OutsideZone(const SeaIndex& sea, const json& step, const std::string& kind,
                        float radius) {
    // The other kinds have no entries in `placed`, so there is nothing to measure for them.
    if (kind != "Eat" && kind != "Destroy" && kind != "Get")
        return "";
    // The caller has already made sure the point is an object, which value() requires.
    const json& point = step.value("point", json());
    std::string ref = Str(point.value("ref", json()));
    // The positions are looked up without a leading slash, so "/Sea/Reef" becomes "Sea/Reef".
    if (!ref.empty() && ref.front() == '/')
        ref.erase(0, 1);
    auto at = sea.positions.find(ref);
    // A point that names no described object, or one without three coordinates, cannot be measured
    // and is let through.
    if (at == sea.positions.end() || !at->second.is_array() || at->second.size() < 3)
        return "";
    const json& counters = step.value("task_keys_values", json());
    if (!counters.is_array())
        return "";
    for (const json& counter : counters) {
        const std::string key = Str(counter.value("task_key", json()));
        const int value = counter.value("value", 0);
        int placed = 0, inside = 0;
        for (const SeaIndex::Placed& p : sea.placed) {
            if (p.kind != kind)
                continue;
            // Follows the same matching as Unmet: part of the name for Get, the whole key
            // otherwise. A Get entry is stored with exactly one name, so front() is valid.
            const bool counts = kind == "Get"
                                    ? p.keys.front().find(key) != std::string::npos
                                    : std::find(p.keys.begin(), p.keys.end(), key) != p.keys.end();
            if (!counts)
                continue;
            // Both counts are needed. With 4 matching things placed, 2 of them in range and a
            // value of 3, the step is refused; with none placed it passes whatever the value. A
            // thing exactly on the radius counts as inside.
            ++placed;
            if (FlatDistance(p.position, at->second) <= radius)
                ++inside;
        }
        // Nothing placed: the things come from elsewhere (coins the sea spawns, a crate).
        if (placed > 0 && inside < value)
            return "key \"" + key + "\": " + std::to_string(inside) + " of the " +
                   std::to_string(placed) + " things that count lie inside its zone (" + ref +
                   ", radius " + std::to_string(int(radius)) + "), " + std::to_string(value) +
                   " are needed";
    }
    return "";
}

// Both numbers are zero-based, as in the arrays: the second step of the first mission reads
// "mission 0, step 1 (Kill)".
std::string Where(bool side, size_t quest, size_t step, const std::string& kind) {
    return std::string(side ? "side quest " : "mission ") + std::to_string(quest) + ", step " +
           std::to_string(step) + " (" + kind + ")";
}

// Walks one controller's missions in order and returns the first fault, so later ones show up only
// after it is mended. A controller without a tasks array passes here.
engine::Result<void> CheckLine(const SeaIndex& sea, const json& controller, bool side,
                               const std::string& file) {
    const json& tasks = Field(controller, "tasks");
    const json& starts = Field(controller, "startPositions");
    if (!tasks.is_array())
        return engine::Ok();
    for (size_t m = 0; m < tasks.size(); ++m) {
        const json& steps = tasks[m].value("subtasks", json());
        if (!steps.is_array() || steps.empty())
            return engine::Error{file + ": " + (side ? "side quest " : "mission ") +
                                 std::to_string(m) + " has no steps"};
        for (size_t s = 0; s < steps.size(); ++s) {
            const json& step = steps[s];
            const std::string kind = Str(step.value("action_req", json()));
            const std::string where = file + ": " + Where(side, m, s, kind);
            // A missing radius reads as 0, which means no zone. A point alone is allowed except
            // for Reach, but a radius alone never is.
            const bool has_point = step.value("point", json()).is_object();
            const float radius = step.value("radius", 0.0f);
            if (radius > 0 && !has_point)
                return engine::Error{where + ": a zone of radius " + std::to_string(radius) +
                                     " without a point"};
            if (kind == "Reach" && !(has_point && radius > 0))
                return engine::Error{where + ": a Reach step needs a point and a radius"};
            // Start positions are matched to missions by index: mission 4 needs at least five
            // entries, with an object in the fifth.
            if (!side && step.value("useStartPosition", false) &&
                !(starts.is_array() && m < starts.size() && starts[m].is_object()))
                return engine::Error{where +
                                     ": puts the whale at its start position, but "
                                     "startPositions[" +
                                     std::to_string(m) + "] is not set"};
            // Only the main line's zones are measured; side quests skip this test.
            if (!side && has_point && radius > 0)
                if (std::string why = OutsideZone(sea, step, kind, radius); !why.empty())
                    return engine::Error{where + ", " + why};
            // Sums the counters' values for the timer test after the loop.
            int total = 0;
            const json& counters = step.value("task_keys_values", json());
            if (counters.is_array()) {
                for (size_t i = 0; i < counters.size(); ++i) {
                    const std::string key = Str(counters[i].value("task_key", json()));
                    const int value = counters[i].value("value", 0);
                    total += value;
                    // A counter that asks for nothing cannot block the step, so its key need not
                    // exist in the scene.
                    if (kind == "Reach" || value <= 0)
                        continue;
                    // The flag goes by place in the list: only the counter at index 0 has its
                    // dialog key matched exactly.
                    if (std::string why = Unmet(sea, side, kind, key, i == 0); !why.empty())
                        return engine::Error{where + ", key \"" + key + "\": " + why};
                }
            }
            // Only a timer ends a main step that no deed can count down.
            if (!side && kind != "Reach" && total == 0 && !sea.timer_levels.count(int(m)))
                return engine::Error{where + ": needs no deed, so only a timer on mission " +
                                     std::to_string(m) + " could end it, and there is none"};
        }
    }
    return engine::Ok();
}

// The kinds of the pickups a side quest's Get steps take.
std::set<std::string> KindsGot(const SeaIndex& sea, const json& quest) {
    // A set, so two steps that take the same kind count once. A key can match several pickups, and
    // the kind of each one is added.
    std::set<std::string> kinds;
    const json& steps = quest.value("subtasks", json());
    if (!steps.is_array())
        return kinds;
    for (const json& step : steps) {
        if (Str(step.value("action_req", json())) != "Get")
            continue;
        const json& counters = step.value("task_keys_values", json());
        if (!counters.is_array())
            continue;
        for (const json& counter : counters) {
            const std::string key = Str(counter.value("task_key", json()));
            // An empty key is skipped because find("") succeeds on every name and would credit the
            // quest with every kind in the scene.
            for (size_t i = 0; i < sea.resource_names.size(); ++i)
                if (!key.empty() && sea.resource_names[i].find(key) != std::string::npos)
                    kinds.insert(sea.resource_kinds[i]);
        }
    }
    return kinds;
}

// Each rule applies only if its controller was found, so a scene without quest lines passes even
// under the campaign's rules.
engine::Result<void> CheckCompleteness(const SeaIndex& sea, const json* main_line,
                                       const json* side_line, CampaignRules rules,
                                       const std::string& file) {
    if (main_line != nullptr && rules.last_mission >= 0) {
        const json& tasks = Field(*main_line, "tasks");
        // Missions are numbered from 0, so the count held is also the number of the first one
        // missing: with last_mission 36, a line of 36 entries is refused for lacking mission 36.
        // The test for a negative last_mission comes first, as the cast to size_t would turn it
        // into a huge number.
        const size_t held = tasks.is_array() ? tasks.size() : 0;
        if (held < size_t(rules.last_mission) + 1)
            return engine::Error{file + ": mission " + std::to_string(held) +
                                 " is missing (the story runs to mission " +
                                 std::to_string(rules.last_mission) + ")"};
    }
    if (side_line != nullptr && rules.every_side_item_quest) {
        std::set<std::string> got;
        const json& tasks = Field(*side_line, "tasks");
        if (tasks.is_array())
            for (const json& quest : tasks)
                for (const std::string& kind : KindsGot(sea, quest))
                    got.insert(kind);
        // The required kinds are read from the ResType enumeration by their name prefix, so a new
        // SideQuest member needs a quest from then on without any change here.
        for (const auto& [name, value] : engine::EnumInfoOf<ResType>().members) {
            if (name.rfind("SideQuest", 0) == 0 && !got.count(name))
                return engine::Error{file + ": no side quest has the whale get a " + name};
        }
    }
    return engine::Ok();
}

}  // namespace

// Speakers are checked first, then each controller in array order, then completeness.
engine::Result<void> CampaignCheck::Check(const json& objects, const std::string& file,
                                          CampaignRules rules) {
    const SeaIndex sea(objects);
    // The dialog window shows the speaker's portrait beside every line of theirs.
    if (!sea.faceless.empty())
        return engine::Error{file + ": " + sea.faceless.front() +
                             " speaks in its dialogs but has no portrait (avatar)"};
    // These point into `objects`, which outlives them. If a type occurs twice, each controller is
    // checked, but the later one is used for completeness.
    const json* main_line = nullptr;
    const json* side_line = nullptr;
    for (const json& o : objects) {
        for (const json& c : o["components"]) {
            const std::string type = Str(c["type"]);
            if (type == "TaskController" || type == "SideTasksController") {
                (type == "TaskController" ? main_line : side_line) = &c;
                if (auto r = CheckLine(sea, c, type == "SideTasksController", file); !r)
                    return r;
            }
        }
    }
    // Has to wait until the loop ends, since the two controllers can sit on different objects in
    // either order.
    return CheckCompleteness(sea, main_line, side_line, rules, file);
}

namespace {
// Appends the object and then its children, depth first, so the tree becomes one flat list in
// which only the paths still show the nesting.
void DescribeTree(const engine::GameObject& go, json& out) {
    json entry;
    entry["path"] = go.path();
    const engine::Vector3 at = go.transform()->position();
    // Becomes an array of three numbers, the form FlatDistance reads by index.
    entry["position"] = {at.x, at.y, at.z};
    json components = json::array();
    engine::DumpContext dc;
    for (const auto& c : go.components()) {
        components.push_back(
            {{"type", c->GetType().name},
             {"fields", engine::DumpFields(c->GetType(), static_cast<const void*>(c.get()), dc)}});
    }
    entry["components"] = std::move(components);
    out.push_back(std::move(entry));
    for (const engine::Transform* child : go.transform()->children())
        DescribeTree(*child->gameObject(), out);
}
}  // namespace

// Returns an empty array for no roots. The root pointers are dereferenced and must not be null.
json CampaignCheck::Describe(const std::vector<engine::GameObject*>& roots) {
    json out = json::array();
    for (const engine::GameObject* root : roots)
        DescribeTree(*root, out);
    return out;
}

namespace {
// Every scene's quest lines are checked by `pelagic check-content`, after the scene loads.
[[maybe_unused]] const bool kCampaignChecked = [] {
    // Runs while the program's globals are initialised, before main; the constant exists only to
    // trigger the call.
    engine::SceneLoader::RegisterContentCheck(
        "scenes", ".json", [](const std::string& path) -> engine::Result<void> {
            const std::string file = engine::Assets::Resolve(path).string();
            return engine::SceneLoader::CheckScene(
                file, [&file](const std::vector<engine::GameObject*>& roots) {
                    // Only the game scene holds the campaign; other scenes hold no quest line.
                    const bool game =
                        file.size() >= 9 && file.compare(file.size() - 9, 9, "game.json") == 0;
                    // Files with other endings get the default rules, where last_mission is -1 and
                    // the item rule is off: their steps are still checked, but nothing has to be
                    // complete.
                    return CampaignCheck::Check(CampaignCheck::Describe(roots), file,
                                                game ? CampaignCheck::Campaign() : CampaignRules{});
                });
        });
    return true;
}();
}  // namespace

}  // namespace pelagic
