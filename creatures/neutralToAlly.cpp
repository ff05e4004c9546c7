/*
 * Keeps the object's sphere collider switched on and hides the recruit button when a character
 * leaves the trigger.
 */
#include "creatures/neutralToAlly.h"

#include <string>

#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(neutralToAlly)
void neutralToAlly::Reflect(engine::TypeBuilder<neutralToAlly>& r) {
    PEL_FIELD(r, btnGetAlly);
    PEL_METHOD(r, GetOverHere);
}

void neutralToAlly::Awake() {
    trigger_ = gameObject()->GetComponent<engine::SphereCollider>();
}

void neutralToAlly::Update() {
    // Repeated each frame, so a collider switched off elsewhere is on again after the next Update.
    if (engine::SphereCollider* sphere = trigger_.get())
        sphere->SetEnabled(true);
}

void neutralToAlly::OnTriggerExit(engine::Collider* other) {
    if (other == nullptr)
        return;
    const std::string& tag = other->gameObject()->tag;
    // Other colliders leaving the range, whatever they are, do not touch the button.
    if (tag != "neutral" && tag != "ally" && tag != "misGiver")
        return;
    if (engine::GameObject* button = btnGetAlly.get())
        button->SetActive(false);
}

}  // namespace pelagic
