/*
 * Switches one scene object on and another off when the SUBTASK_COMPLETED message carries the
 * expected key. The component subscribes in Start and unsubscribes in OnDestroy, with listening_
 * recording whether there is a subscription to remove.
 */
#include "quests/ActionAfterCompleteSubTask.h"

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(ActionAfterCompleteSubTask)
void ActionAfterCompleteSubTask::Reflect(engine::TypeBuilder<ActionAfterCompleteSubTask>& r) {
    PEL_FIELD(r, subTaskKeyExpecting);
    PEL_FIELD(r, gameObjectToActivate);
    PEL_FIELD(r, gameObjectToDeactivate);
}

void ActionAfterCompleteSubTask::Start() {
    Messenger<std::string>::AddListener(GameEvents::SUBTASK_COMPLETED, this,
                                        &ActionAfterCompleteSubTask::OnSubTaskCompleted);
    listening_ = true;
}

void ActionAfterCompleteSubTask::OnDestroy() {
    // Destroyed before Start ran: nothing was registered, so there is nothing to remove.
    if (!listening_)
        return;
    Messenger<std::string>::RemoveListener(GameEvents::SUBTASK_COMPLETED, this,
                                           &ActionAfterCompleteSubTask::OnSubTaskCompleted);
    listening_ = false;
}

void ActionAfterCompleteSubTask::OnSubTaskCompleted(std::string key) {
    // A match does not unsubscribe, so the same key arriving again applies both switches again.
    if (key != subTaskKeyExpecting)
        return;
    if (engine::GameObject* on = gameObjectToActivate.get())
        on->SetActive(true);
    // Runs after the activation, so an object set in both handles ends up inactive.
    if (engine::GameObject* off = gameObjectToDeactivate.get())
        off->SetActive(false);
}

}  // namespace pelagic
