// A light in the world: the sun (directional, shining along its transform's forward) or a point
// light (lamps, glowing crystals). Switching the component off puts the light out.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace engine {

enum class LightType { Directional, Point };
PEL_ENUM(LightType, Directional, Point)

class Light final : public Component {
    PEL_COMPONENT(Light)
public:
    // Not "type": scene files use that key for the component type.
    LightType lightType{LightType::Directional};  // scene-set
    Color color{1, 1, 1, 1};                      // scene-set
    float intensity{1};  // 0..8, multiplies color; the day-night cycle changes the sun's
    float range{10};     // world units a point light reaches; unused by directional lights

    // Lights enabled on active objects, in the order they went live.
    static const std::vector<Light*>& Live();
    // The first live directional light, or null.
    static Light* sun();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
