// A trigger volume that fills itself with pooled objects when the whale swims in and gives them
// back when it leaves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace pelagic {

class MonoPull;

class SpawnZone final : public engine::Component {
    PEL_COMPONENT(SpawnZone)
public:
    int32_t max_objects{};    // objects placed each time the whale enters; scene-set
    float respawn_cd{};       // authored, not read
    float activate_radius{};  // authored, not read
    float spawn_radius{};     // units: disc around the zone where objects appear; scene-set
    int32_t layer_mask{};     // layer bits the placement probe may hit; scene-set
    std::vector<std::string> allowed_objects_keys;  // pool keys to choose from; scene-set
    engine::Handle<MonoPull> pull;                  // from start-up
    std::vector<engine::Handle<engine::GameObject>> objects_spawned;  // placed by this zone
    static constexpr float _aux_height = 100.0f;  // units above the zone the probe starts

    // Moves the zone onto the first surface of layer_mask below it, else above it.
    void AttachToGround();

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    static bool IsWhale(engine::Collider* other);
};

}  // namespace pelagic
