// The map page of the main-menu window. While it is open the overhead map camera is on and the
// water is drawn from above (the underwater look mirrors it by a vertical scale of -1); closing
// it puts the water's scale back.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Transform;
}

namespace pelagic {

class MapBox final : public engine::Component {
    PEL_COMPONENT(MapBox)
public:
    engine::Handle<engine::Transform> water;        // the sea's water, taken when the map opens
    engine::Handle<engine::GameObject> map_camera;  // the overhead camera; scene-set
    float water_sign = 1;  // the water's vertical scale before the map opened

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace pelagic
