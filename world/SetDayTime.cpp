/*
 * Picks a night or day look once in Start by searching the authored list for the current mission
 * level, then writes the sky, light, fog and ambient strength.
 */
#include "world/SetDayTime.h"

#include <algorithm>

#include "core/StaticData.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(SetDayTime)
void SetDayTime::Reflect(engine::TypeBuilder<SetDayTime>& r) {
    PEL_FIELD(r, nightSky);
    PEL_FIELD(r, daySky);
    PEL_FIELD(r, light);
    PEL_FIELD(r, levels);
}

void SetDayTime::Start() {
    // An empty list never matches, which gives the day look.
    const bool night =
        std::find(levels.begin(), levels.end(), StaticData::MissionLevel) != levels.end();
    engine::Light* l = light.get();
    // Render settings are static, so both branches set the same ones and neither relies on earlier
    // values.
    if (night) {
        engine::RenderSettings::skybox = nightSky.get();
        if (l != nullptr)
            l->intensity = 0.25f;
        engine::RenderSettings::fog = false;
        engine::RenderSettings::ambientIntensity = 0.5f;
    } else {
        engine::RenderSettings::skybox = daySky.get();
        if (l != nullptr)
            l->intensity = 1.03f;
        engine::RenderSettings::ambientIntensity = 0.85f;
        engine::RenderSettings::fog = true;
    }
}

}  // namespace pelagic
