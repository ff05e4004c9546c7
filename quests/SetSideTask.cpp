/*
 * Passes a side quest to SideTasksController when the player's collider enters, provided this
 * giver is armed. The armed state is the single flag activeSideTask, which OnTriggerEnter clears
 * and cr_Rearm sets again after its wait.
 */
#include "quests/SetSideTask.h"

#include "core/Sea.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "quests/SideTasksController.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(SetSideTask)
void SetSideTask::Reflect(engine::TypeBuilder<SetSideTask>& r) {
    PEL_FIELD(r, taskNumber).AtLeast(0);
    PEL_FIELD(r, sideTaskGameobject);
    PEL_FIELD(r, activeSideTask);
}

void SetSideTask::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || !other->CompareTag("Player"))
        return;
    SideTasksController* side = Sea::sideTasks_controller.get();
    if (side == nullptr)
        return;
    // A quest past its first step is never replaced.
    if (side->Current_task() != nullptr && side->CurrentID() != 0)
        return;
    if (!activeSideTask)
        return;
    // Stays null when no template is set, and the quest then starts without a container.
    engine::GameObject* container = nullptr;
    if (engine::GameObject* original = sideTaskGameobject.get()) {
        engine::Transform* t = original->transform();
        container = engine::Scene::Get().Instantiate(*original, t->position(), t->rotation());
        // Switched on explicitly, so the template itself can sit inactive in the scene.
        container->SetActive(true);
    }
    side->SetTask(taskNumber, 0, container);
    // Cleared only once a quest has been set, so an entry turned away above costs no rest period.
    activeSideTask = false;
    PEL_START_ROUTINE(cr_Rearm);
}

engine::Routine SetSideTask::cr_Rearm() {
    co_await engine::WaitForSeconds{kRearmSeconds};
    activeSideTask = true;
}

}  // namespace pelagic
