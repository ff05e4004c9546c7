// One cell of the inventory grid: a short tap opens the info panel of the item shown, a press
// held for `waitTime` seconds of real time uses it at once.
#pragma once

#include <cstdint>

#include "core/ResType.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace pelagic {

class InventoryCell final : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
    PEL_COMPONENT(InventoryCell)
public:
    ResType resType{ResType::NONE};  // kind shown; NONE for an empty cell
    int32_t itemInventoryIndex = 0;  // entry of the inventory shown
    bool isWaitUse = true;           // no press pending
    float pressTime = 0.0f;          // real time of the last press, seconds
    float waitTime = 1.0f;           // seconds a press is held to use the item

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

private:
    engine::Routine cr_WaitUse();
};

}  // namespace pelagic
