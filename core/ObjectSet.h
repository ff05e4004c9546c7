// A list of scene objects switched on or off together: what a quest step shows or hides when it
// begins and ends, and what a mission level brings into the sea.
#pragma once

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

struct ObjectSet {
    PEL_RECORD(ObjectSet)
    std::vector<engine::Handle<engine::GameObject>> objects;  // scene-set; switched in this order

    // Every object of the list on or off, in list order; objects gone meanwhile are skipped.
    void SetActive(bool value) const;
};

}  // namespace pelagic
