// The whale's side of breeding with a herd member: the baby appears beside the whale.
#include "creatures/Ally.h"
#include "engine/routine/Routine.h"
#include "player/PlayerController.h"

namespace pelagic {

Ally* PlayerController::MakeBaby(Ally* ally) {
    return Ally::Breed(ally, position());
}

engine::Routine PlayerController::CrMakeBaby(engine::Handle<Ally> ally, float time) {
    co_await engine::WaitForSeconds{time};
    if (Ally* parent = ally.get())
        MakeBaby(parent);
}

}  // namespace pelagic
