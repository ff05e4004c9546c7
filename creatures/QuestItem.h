// Makes a scene object a quest target: a food reports being eaten to the main quest line (and is
// gone), a placed creature reports its hits through the population, a knockable object reports
// its knock to both quest lines.
#pragma once

#include "engine/scene/Component.h"

namespace pelagic {

class Food;
class ItemBehavoiur;
class NPCBehaviour;

class QuestItem final : public engine::Component {
    PEL_COMPONENT(QuestItem)
private:
    void Start() override;
    void OnDestroy() override;
    void OnFoodEaten(Food* food);
    void OnCreatureHit(NPCBehaviour* creature);
    void OnItemHitMain(ItemBehavoiur* item);
    void OnItemHitSide(ItemBehavoiur* item);

    engine::Handle<Food> food_;
    engine::Handle<NPCBehaviour> creature_;
    engine::Handle<ItemBehavoiur> item_;
};

}  // namespace pelagic
