// The objects each mission level brings into the sea and takes away, as authored lists indexed
// by mission level. The scene start does not apply them; ApplyLevel does, for the current
// mission level, when something asks.
#pragma once

#include <vector>

#include "core/ObjectSet.h"
#include "engine/scene/Component.h"

namespace pelagic {

class SetObjActiveOnLevel final : public engine::Component {
    PEL_COMPONENT(SetObjActiveOnLevel)
public:
    std::vector<ObjectSet> setActiveObj;    // scene-set; entry k: switched on at level k
    std::vector<ObjectSet> setInactiveObj;  // scene-set; entry k: switched off at level k

    // For the current mission level: its on-list on, then its off-list off (a missing entry is
    // skipped).
    void ApplyLevel();
};

}  // namespace pelagic
