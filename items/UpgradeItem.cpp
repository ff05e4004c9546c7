/*
 * Draws one shop row from the values it is handed, skipping a widget whose handle is empty.
 */
#include "items/UpgradeItem.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(UpgradeItem)
void UpgradeItem::Reflect(engine::TypeBuilder<UpgradeItem>& r) {
    PEL_FIELD(r, slider);
    PEL_FIELD(r, price_label);
    PEL_FIELD(r, button);
}

void UpgradeItem::SetValue(float percentage, int32_t price) {
    // The exact comparison holds because the caller divides level by maximum: 10 / 10 is exactly
    // 1, while 9 / 10 is not.
    if (engine::GameObject* buy = button.get())
        buy->SetActive(percentage != 1.0f);
    if (engine::Slider* bar = slider.get())
        bar->value = percentage;
    if (engine::Text* label = price_label.get())
        label->text = std::to_string(price);
}

}  // namespace pelagic
