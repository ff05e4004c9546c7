/*
 * At start this looks for three optional components on its own object, subscribes to the events of
 * those it finds, and forwards each event to a quest or population controller. The controllers are
 * looked up when the event fires, so one that is absent at that moment simply misses the report.
 * OnDestroy undoes the subscriptions through the handles Start filled.
 */
#include "creatures/QuestItem.h"

#include "core/Sea.h"
#include "creatures/BotController.h"
#include "creatures/NPCBehaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "items/Food.h"
#include "items/ItemBehavoiur.h"
#include "quests/SideTasksController.h"
#include "quests/TaskController.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(QuestItem)
void QuestItem::Reflect(engine::TypeBuilder<QuestItem>&) {}

void QuestItem::Start() {
    engine::GameObject* go = gameObject();
    food_ = go->GetComponent<Food>();
    creature_ = go->GetComponent<NPCBehaviour>();
    item_ = go->GetComponent<ItemBehavoiur>();
    if (Food* food = food_.get())
        food->OnEat.Subscribe(this, &QuestItem::OnFoodEaten);
    if (NPCBehaviour* creature = creature_.get()) {
        // Placed, not spawned: it starts itself. Its death is no one's kill.
        creature->Init();
        creature->OnHit.Subscribe(this, &QuestItem::OnCreatureHit);
    }
    if (ItemBehavoiur* item = item_.get()) {
        // Two handlers on one event keep the quest lines independent: a missing main controller
        // does not stop the side one from hearing of the knock.
        item->OnHit.Subscribe(this, &QuestItem::OnItemHitMain);
        item->OnHit.Subscribe(this, &QuestItem::OnItemHitSide);
    }
}

void QuestItem::OnDestroy() {
    // The handle is tested again because the component may be gone by now, or may never have been
    // found.
    if (Food* food = food_.get())
        food->OnEat.Unsubscribe(this, &QuestItem::OnFoodEaten);
    if (NPCBehaviour* creature = creature_.get())
        creature->OnHit.Unsubscribe(this, &QuestItem::OnCreatureHit);
    if (ItemBehavoiur* item = item_.get()) {
        item->OnHit.Unsubscribe(this, &QuestItem::OnItemHitMain);
        item->OnHit.Unsubscribe(this, &QuestItem::OnItemHitSide);
    }
}

void QuestItem::OnFoodEaten(Food* food) {
    if (TaskController* quest = Sea::task_controller.get())
        quest->ItemEated(food);
    // Comes after the report, so the quest receives the food while its object still exists. It
    // runs even when there is no quest controller.
    engine::Destroy(gameObject());
}

void QuestItem::OnCreatureHit(NPCBehaviour* creature) {
    if (BotController* population = BotController::Instance.get())
        population->OnNPCHitted(creature);
}

void QuestItem::OnItemHitMain(ItemBehavoiur* item) {
    if (TaskController* quest = Sea::task_controller.get())
        quest->ItemHitted(item);
}

void QuestItem::OnItemHitSide(ItemBehavoiur* item) {
    if (SideTasksController* side = Sea::sideTasks_controller.get())
        side->ItemHitted(item);
}

}  // namespace pelagic
