// Fixes the look of the sky once, when its object starts: the night look on the mission levels
// that are played at night, the sunny look on every other.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace engine {
class Light;
}

namespace pelagic {

class SetDayTime final : public engine::Component {
    PEL_COMPONENT(SetDayTime)
public:
    engine::AssetRef<engine::Material> nightSky;  // "skybox" material; scene-set
    engine::AssetRef<engine::Material> daySky;    // "skybox" material; scene-set
    engine::Handle<engine::Light> light;          // the light it dims or brightens; scene-set
    std::vector<int32_t> levels;                  // mission levels played at night; scene-set

protected:
    void Start() override;
};

}  // namespace pelagic
