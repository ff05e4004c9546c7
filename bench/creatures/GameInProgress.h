// For the creature benches: a saved game past the first mission's tutorial (which would hold the
// game paused), so the real game scene opens straight into play.
#pragma once

#include "engine/platform/KeyValueStore.h"

namespace pelagic::bench {

inline void StoreGameInProgress() {
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    store.SetInt("GoldCurrent", 0);
    store.SetInt("PlayerLevel", 1);
    store.SetInt("MissionLevel", 2);
    store.SetInt("TutorialCompleted", 1);
    for (const char* key : {"HealthLevel", "EnergyLevel", "HungerLevel", "WaterLevel"})
        store.SetInt(key, 1);
    (void)store.Flush();
}

}  // namespace pelagic::bench
