// For suites that start the real game scene: a saved game past the first mission's tutorial, so
// the scene opens straight into play.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/platform/KeyValueStore.h"

namespace pelagic::testing {

// Writes the stored progress of a player on mission 2 at level 1 with `gold`, every stat at
// upgrade level 1, tutorial done.
inline void StoreGameInProgress(int32_t gold) {
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    store.SetInt("GoldCurrent", gold);
    store.SetInt("PlayerLevel", 1);
    store.SetInt("MissionLevel", 2);
    store.SetInt("HigestLevel", 45);
    store.SetInt("TutorialCompleted", 1);
    for (const char* key : {"HealthLevel", "EnergyLevel", "HungerLevel", "WaterLevel"}) {
        store.SetInt(key, 1);
    }
    ASSERT_TRUE(store.Flush().ok());
}

}  // namespace pelagic::testing
