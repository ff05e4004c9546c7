/*
 * Listens to the food on its own object and, once that is eaten, hands the transform of newTarget
 * to the main quest. Without a Food nothing is subscribed, and the component stays idle.
 */
#include "creatures/SetNewTarget.h"

#include "core/Sea.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "items/Food.h"
#include "quests/TaskController.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(SetNewTarget)
void SetNewTarget::Reflect(engine::TypeBuilder<SetNewTarget>& r) {
    PEL_FIELD(r, newTarget);
}

void SetNewTarget::Start() {
    eatSettings = gameObject()->GetComponent<Food>();
    if (Food* food = eatSettings.get())
        food->OnEat.Subscribe(this, &SetNewTarget::OnEaten);
}

void SetNewTarget::OnDestroy() {
    if (Food* food = eatSettings.get())
        food->OnEat.Unsubscribe(this, &SetNewTarget::OnEaten);
}

void SetNewTarget::OnEaten(Food*) {
    TaskController* quest = Sea::task_controller.get();
    engine::GameObject* target = newTarget.get();
    // An unset or vanished target is passed on as null; the call is not skipped.
    if (quest != nullptr)
        quest->SetNewTarget(target != nullptr ? target->transform() : nullptr);
}

}  // namespace pelagic
