/*
 * Copies two stored integers into static settings shared by the whole HUD, on Awake and again at
 * each call of Apply.
 */
#include "ui/HudSettings.h"

#include <algorithm>

#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Canvas.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(HudSettings)
void HudSettings::Reflect(engine::TypeBuilder<HudSettings>&) {}

void HudSettings::Apply() {
    const engine::KeyValueStore& store = engine::KeyValueStore::Default();
    const float percent = static_cast<float>(store.GetInt(kUiScaleKey, 100));
    // A stored 90 gives 0.9; a stored 150 gives 1.5, which the clamp lowers to the maximum.
    engine::Canvas::uiScale =
        std::clamp(percent / 100.0f, engine::Canvas::kMinUiScale, engine::Canvas::kMaxUiScale);
    barNumbersAlways = store.GetInt(kBarNumbersKey, 0) != 0;
}

void HudSettings::Awake() {
    Apply();
}

}  // namespace pelagic
