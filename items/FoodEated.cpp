#include "items/FoodEated.h"

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/scene/Reflection.h"
#include "items/Food.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(FoodEated)
void FoodEated::Reflect(engine::TypeBuilder<FoodEated>& r) {
    PEL_FIELD(r, dizzyEffect);
}

// Subscribed at the first frame rather than at wake-up: the food on the object is read like any
// other object, once everything woke.
void FoodEated::Start() {
    food_ = GetComponent<Food>();
    if (Food* food = food_.get())
        eaten_ = food->OnEat.Connect(this, &FoodEated::OnFoodEaten);
}

void FoodEated::OnFoodEaten(Food*) {
    // The whale's dizziness listens; a scene without it lets the food be eaten all the same.
    if (dizzyEffect) {
        Messenger<>::Broadcast(GameEvents::MUSHROOM_EATED, MessengerMode::DONT_REQUIRE_LISTENER);
    }
}

}  // namespace pelagic
