// `pelagic check-content`'s look at the missions and side quests a scene holds: every step can be
// done with what the scene puts in the sea. A counter's key must be met by something: a creature
// that spawns (or a quest creature) for Kill and Hit, something to eat for Eat, a quest object to
// knock for Destroy, a pickup whose name holds the key for Get, a dialog keyed to it for TalkTo,
// DialogFollow and Bring. A zone needs its point, a start needs its start position. A failure
// names the file, the mission (or side quest), the step and the key.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {
class GameObject;
}

namespace pelagic {

// What a whole campaign must hold besides steps that can be done.
struct CampaignRules {
    int32_t last_mission = -1;           // every mission 0..last exists (-1: no such rule)
    bool every_side_item_quest = false;  // each side-quest item kind is got in a side quest
};

class CampaignCheck {
public:
    // The game's own campaign: missions 0 to 36 (the story ends past 36), a side quest for each
    // of the eight side-quest items.
    static CampaignRules Campaign() { return {36, true}; }

    // The scene's objects in the state dump's shape: [{"path", "components": [{"type",
    // "fields"}]}]. A scene without a TaskController or SideTasksController passes.
    static engine::Result<void> Check(const nlohmann::json& objects, const std::string& file,
                                      CampaignRules rules = {});
    // The same shape, built from the roots of a scene (and everything under them).
    static nlohmann::json Describe(const std::vector<engine::GameObject*>& roots);
};

}  // namespace pelagic
