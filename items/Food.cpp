/*
 * Handles the moment a single portion is eaten: it picks the amounts to show from the food's stat
 * list, floats them above the food and then raises OnEat. It changes no stat of the whale itself
 * and does not remove the food.
 */
#include "items/Food.h"

#include <fmt/format.h>

#include "core/MonoPull.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "ui/InGamePopup.h"

namespace pelagic {

namespace {

// Seconds the floating text shows, and world units above the food it appears.
constexpr float kPopupSeconds = 1.0f;
constexpr float kPopupHeight = 3.0f;

}  // namespace

PEL_REGISTER_COMPONENT(Food)
void Food::Reflect(engine::TypeBuilder<Food>& r) {
    PEL_FIELD(r, values);
    PEL_FIELD(r, obj_interractable_type);
    PEL_FIELD(r, type_of_food);
    PEL_FIELD(r, task_keys);
    PEL_FIELD(r, enable_to_eat);
    PEL_METHOD(r, Eated);
}

void Food::Eated() {
    // A food may list a stat more than once; the text names the last amount of each.
    int32_t water = 0;
    int32_t hunger = 0;
    int32_t health = 0;
    for (const StatValuePair& pair : values) {
        switch (pair.type) {
            case StatType::water:
                water = pair.value;
                break;
            case StatType::hunger:
                hunger = pair.value;
                break;
            case StatType::health:
                health = pair.value;
                break;
            // Energy has no place in either text, so a gain of it goes unshown.
            case StatType::energy:
                break;
        }
    }

    if (MonoPull* pool = MonoPull::Instance.get()) {
        // A missing pool, an empty pop or an object without InGamePopup costs only the text; OnEat
        // is still raised.
        if (engine::GameObject* obj = pool->Pop("Popup")) {
            if (auto* popup = obj->GetComponent<InGamePopup>()) {
                // For values of hunger 20 and health 5 the food line reads health 5, food 20; a
                // water portion listing 10 and then 5 shows 5.
                const std::string text = type_of_food == FoodType::WaterSingle
                                             ? fmt::format(fmt::runtime(kWaterText), water)
                                             : fmt::format(fmt::runtime(kFoodText), health, hunger);
                popup->Show(transform()->position() + engine::Vector3(0, kPopupHeight, 0),
                            engine::Color::white, text, kPopupSeconds);
            }
        }
    }

    // Raised last, because a listener may switch the food off and its position is needed above.
    OnEat.Raise(this);
}

}  // namespace pelagic
