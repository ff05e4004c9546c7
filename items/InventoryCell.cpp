#include "items/InventoryCell.h"

#include "engine/scene/Reflection.h"
#include "engine/time/Time.h"
#include "items/InventoryController.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(InventoryCell)
void InventoryCell::Reflect(engine::TypeBuilder<InventoryCell>& r) {
    PEL_FIELD(r, resType);
    PEL_FIELD(r, itemInventoryIndex).AtLeast(0);
    PEL_FIELD(r, waitTime);
}

void InventoryCell::OnPointerDown(const engine::PointerEventData&) {
    isWaitUse = false;
    pressTime = engine::Time::realtimeSinceStartup;
    PEL_START_ROUTINE(cr_WaitUse);
}

void InventoryCell::OnPointerUp(const engine::PointerEventData&) {
    if (isWaitUse)
        return;
    isWaitUse = true;
    if (InventoryController* inventory = InventoryController::Instance.get())
        inventory->ShowItemInfo(resType, itemInventoryIndex);
}

// Waits on real time, so a hold counts while the game is paused. It compares against the latest
// press: a new press postpones every waiting routine, and the first to finish uses the item once.
engine::Routine InventoryCell::cr_WaitUse() {
    engine::Handle<InventoryCell> self(this);
    co_await engine::WaitUntil{[self] {
        return !self || engine::Time::realtimeSinceStartup >= self->pressTime + self->waitTime;
    }};
    if (!isWaitUse) {
        if (InventoryController* inventory = InventoryController::Instance.get())
            inventory->UseItem(itemInventoryIndex);
        isWaitUse = true;
    }
}

}  // namespace pelagic
