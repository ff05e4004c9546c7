/*
 * Switches the map camera with the page and makes the water's vertical scale positive for as long
 * as the page is enabled.
 */
#include "ui/MapBox.h"

#include <cmath>

#include "core/Sea.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(MapBox)
void MapBox::Reflect(engine::TypeBuilder<MapBox>& r) {
    PEL_FIELD(r, water);
    PEL_FIELD(r, map_camera);
    PEL_FIELD(r, water_sign);
}

void MapBox::OnEnable() {
    if (engine::GameObject* w = Sea::water.get())
        water = w->transform();
    if (engine::Transform* w = water.get()) {
        // Save the scale before changing it: -1 is kept here, becomes 1 for the map, and OnDisable
        // writes -1 back.
        water_sign = w->localScale.y;
        w->localScale.y = std::fabs(w->localScale.y);
    }
    if (engine::GameObject* cam = map_camera.get())
        cam->SetActive(true);
}

void MapBox::OnDisable() {
    if (engine::Transform* w = water.get())
        w->localScale.y = water_sign;
    if (engine::GameObject* cam = map_camera.get())
        cam->SetActive(false);
}

}  // namespace pelagic
