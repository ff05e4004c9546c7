// A small sea for the creature suites: the game scene controller with a whale, a water surface
// at height 0, a day-night cycle held in daytime, a pool with a floating-text category and a
// creature category, a reef surface (deep water under it) and a shallows surface (too shallow
// to spawn over), and the population controller over them.
#pragma once

#include <string>

namespace pelagic::testing {

struct CreatureSceneOptions {
    // Extra fields of the creature template and of the creature placed in the scene.
    std::string creature_fields;
    // Extra fields of the population controller.
    std::string spawner_fields = R"("max_objects": 0, "respawn_cd": 1)";
    // The whale's position.
    std::string whale_at = "[0, -20, 0]";
    // The scene creature's position.
    std::string shark_at = "[0, -20, 30]";
    // More objects, each a JSON object with a leading comma.
    std::string extra_objects;
};

inline std::string Creature(const std::string& name, const std::string& path, const std::string& at,
                            const std::string& fields) {
    return R"({"name": ")" + name + R"(", "layer": "Creature", "transform": {"position": )" + at +
           R"(}, "components": [
        {"type": "Animator", "controller": "animators/creature.json"},
        {"type": "AnimationEventRef"},
        {"type": "SphereCollider", "radius": 1},
        {"type": "NPCBehaviour", "obj_interractable_type": "Enemy", "type_of_food": "FoodSingle",
         "values": [{"type": "hunger", "value": 10}],
         "max_hp": 10, "damage": 3, "reward": 5, "attack_range": 4, "attack_cd": 1,
         "calm_down_distance": 40, "distanceAgressive": 400, "dash_speed": 6, "walk_speed": 2,
         "rotation_speed": 2, "min_state_time": 1, "max_state_time": 2, "mobility": 0,
         "dead_timer": 10,
         "anim": {"ref": ")" +
           path + R"(", "component": "Animator"},
         "anim_ref": {"ref": ")" +
           path + R"(", "component": "AnimationEventRef"},
         "head": {"ref": ")" +
           path + R"(/Head", "component": "Transform"})" + (fields.empty() ? "" : ", " + fields) +
           R"(}],
      "children": [{"name": "Head"}]})";
}

inline std::string PopupTemplate(const std::string& name) {
    return R"({"name": ")" + name + R"(", "active": false, "components": [
        {"type": "TextMesh"},
        {"type": "InGamePopup", "text": {"ref": "Pull/Popup/)" +
           name + R"(", "component": "TextMesh"}, "TTL": 2, "speed": 0}]})";
}

inline std::string CreatureScene(const CreatureSceneOptions& o = {}) {
    std::string shark_template =
        Creature("Template", "Pull/Shark/Template", "[0, 0, 0]", o.creature_fields);
    // Inactive template: the pool copies it.
    shark_template.insert(1, R"("active": false, )");
    return R"({"objects": [
      {"name": "Game", "components": [{"type": "MainConroller",
        "player": {"ref": "Player", "component": "PlayerController"},
        "pull": {"ref": "Pull", "component": "MonoPull"},
        "water": {"ref": "Water"},
        "dayNight_controller": {"ref": "DayNight", "component": "DayNightController"},
        "spawn_controller": {"ref": "Spawner", "component": "BotController"}}]},
      {"name": "Water", "layer": "Water"},
      {"name": "DayNight", "components": [{"type": "DayNightController",
        "dayCycleLength": 100000, "currentPhase": "Day"}]},
      {"name": "Player", "layer": "Player", "transform": {"position": )" +
           o.whale_at + R"(}, "components": [
        {"type": "Rigidbody", "useGravity": false, "isKinematic": true},
        {"type": "SphereCollider", "radius": 1},
        {"type": "PlayerController"}]},
      {"name": "Pull", "components": [{"type": "MonoPull"}], "children": [
        {"name": "Popup", "children": [)" +
           PopupTemplate("Template") + ", " + PopupTemplate("Ready") + R"(]},
        {"name": "Shark", "children": [)" +
           shark_template + R"(]},
        {"name": "Crab", "children": [{"name": "Template", "active": false, "layer": "Creature",
          "components": [{"type": "SphereCollider", "radius": 1},
            {"type": "NPCBehaviour", "obj_interractable_type": "Food",
             "type_of_food": "FoodSingle", "values": [{"type": "hunger", "value": 5}]}]}]}]},
      {"name": "World", "children": [
        {"name": "Reef", "layer": "Reef", "transform": {"position": [-250, -20.5, 0]},
         "components": [{"type": "BoxCollider", "size": [500, 1, 1000]}]},
        {"name": "Shallows", "layer": "Shallows", "transform": {"position": [250, -20.5, 0]},
         "components": [{"type": "BoxCollider", "size": [500, 1, 1000]}]},
        {"name": "DeepFloor", "layer": "SeaFloor", "transform": {"position": [-250, -61, 0]},
         "components": [{"type": "BoxCollider", "size": [500, 2, 1000]}]},
        {"name": "ShallowFloor", "layer": "SeaFloor", "transform": {"position": [250, -30, 0]},
         "components": [{"type": "BoxCollider", "size": [500, 2, 1000]}]}]},
      )" + Creature("Shark", "Shark", o.shark_at, o.creature_fields) +
           R"(,
      {"name": "Spawner", "components": [{"type": "BotController",
        "max_spawn_radius": 60, "min_spawn_radius": 30, "destroy_radius_sqr": 10000,
        "layer_mask": 24576,
        "setOfBot": [
          {"objectWithAllowedLayer": {"ref": "World/Reef"}, "keys": ["Shark"]},
          {"objectWithAllowedLayer": {"ref": "World/Shallows"}, "keys": ["Shark"]}], )" +
           o.spawner_fields + R"(}]})" + o.extra_objects + "]}";
}

}  // namespace pelagic::testing
