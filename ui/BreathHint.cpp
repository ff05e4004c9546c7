/*
 * Checks the whale's depth and its water bar each frame until the message has been shown, then
 * leaves at the first test in Update.
 */
#include "ui/BreathHint.h"

#include "core/IWhale.h"
#include "core/Sea.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "ui/Indicator.h"
#include "ui/PopupInfo.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(BreathHint)
void BreathHint::Reflect(engine::TypeBuilder<BreathHint>& r) {
    PEL_FIELD(r, water);
    PEL_FIELD(r, low);
    PEL_FIELD(r, text);
}

void BreathHint::Start() {
    done_ = engine::KeyValueStore::Default().GetInt(kShownKey, 0) != 0;
}

void BreathHint::Update() {
    if (done_)
        return;
    const Indicator* bar = water.get();
    const IWhale* whale = Sea::whale.get();
    const engine::GameObject* sea = Sea::Water();
    if (bar == nullptr || whale == nullptr || sea == nullptr)
        return;
    // The whale's own test for the surface: within half a unit of it counts as breathing.
    const bool under = whale->position().y < sea->transform()->position().y - 0.5f;
    // Both limits are strict: with the sea at 0 a whale at -0.5 is not yet under, and a bar
    // exactly at low shows nothing.
    if (!under || bar->Value() >= low)
        return;
    // The shown mark is set only after Show, so while there is no popup the hint stays pending and
    // is tried again next frame.
    PopupInfo* popup = Sea::popup.get();
    if (popup == nullptr)
        return;
    popup->Show(text);
    done_ = true;
    engine::KeyValueStore::Default().SetInt(kShownKey, 1);
}

}  // namespace pelagic
