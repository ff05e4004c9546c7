// Anything the whale eats or drinks with its eat button: single portions that get used up and
// endless sources that do not. Also the base of every creature, so that a corpse can be eaten.
// Eating a portion shows what it gave and tells the listeners, who decide what becomes of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/IInterractable.h"
#include "core/StatType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

enum class FoodType : int32_t {
    WaterSingle = 0,
    WaterEndless = 1,
    FoodSingle = 2,
    FoodEndless = 3,
};
PEL_ENUM(FoodType, WaterSingle, WaterEndless, FoodSingle, FoodEndless)

class Food : public engine::Component, public IInterractable {
    PEL_COMPONENT(Food)
public:
    // Stat gains added to the whale when it eats this, in order; amounts may be negative.
    // Scene-set.
    std::vector<StatValuePair> values;
    // What this is to the whale's search (Food for food and water); scene-set.
    InterractableType obj_interractable_type{};
    FoodType type_of_food{};             // single or endless, food or water; scene-set
    std::vector<std::string> task_keys;  // quest-step keys eating this counts toward
    // The eat button is offered only while set; living creatures clear it.
    bool enable_to_eat = true;

    // Raised with this food after a single portion was eaten.
    engine::Event<Food, Food*> OnEat;

    // A single portion was eaten: shows its water, or its health and food, above it and raises
    // OnEat. The eat action calls it only for single portions.
    void Eated();
    FoodType TypeOfFood() const { return type_of_food; }

    InterractableType interractale_type() const override { return obj_interractable_type; }
    engine::Component* GetMB() override { return this; }

    // Floating-text lines of a portion: water, or health and food.
    static constexpr const char* kWaterText = "Water +{0}";
    static constexpr const char* kFoodText = "Health +{0} \n Food +{1}";

protected:
    // Kinds of food with their own way of being eaten (coins) announce it through this.
    void RaiseOnEat() { OnEat.Raise(this); }
};

}  // namespace pelagic
