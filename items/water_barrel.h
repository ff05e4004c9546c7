// A barrel of fresh water. Used through the ray harvest ("Use"), it empties: it vanishes and
// stops being water, and after `time` seconds it is back as a water source.
#pragma once

#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace pelagic {

class water_barrel final : public engine::Component {
    PEL_COMPONENT(water_barrel)
public:
    int32_t time = 30;   // seconds until the barrel is back; scene-set
    bool enable = true;  // false once used

    void Use();

private:
    engine::Routine wait();
    // Mesh, collider and the "water" tag together.
    void Show(bool shown);
};

}  // namespace pelagic
