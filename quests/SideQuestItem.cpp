/*
 * Reports this object's Food to the side quests when it is eaten, then destroys the object; Start
 * subscribes and OnDestroy unsubscribes.
 */
#include "quests/SideQuestItem.h"

#include "core/Sea.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "items/Food.h"
#include "quests/SideTasksController.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(SideQuestItem)
void SideQuestItem::Reflect(engine::TypeBuilder<SideQuestItem>&) {}

void SideQuestItem::Start() {
    food_ = gameObject()->GetComponent<Food>();
    if (Food* food = food_.get())
        food->OnEat.Subscribe(this, &SideQuestItem::OnEaten);
}

void SideQuestItem::OnDestroy() {
    if (Food* food = food_.get())
        food->OnEat.Unsubscribe(this, &SideQuestItem::OnEaten);
}

void SideQuestItem::OnEaten(Food* food) {
    if (SideTasksController* side = Sea::sideTasks_controller.get())
        side->ItemEated(food);
    // Comes last because the side quests read the food's task_keys, and the food belongs to this
    // object.
    engine::Destroy(gameObject());
}

}  // namespace pelagic
