#include "creatures/allyScript.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(allyScript)
void allyScript::Reflect(engine::TypeBuilder<allyScript>&) {}

void allyScript::Awake() {
    rigidThis = gameObject()->GetComponent<engine::Rigidbody>();
}

void allyScript::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    engine::Rigidbody* body = rigidThis.get();
    if (other == nullptr || body == nullptr || other->tag != "ally")
        return;
    // The contact's impulse on this whale points away from the other one: pushing along it
    // sends the two apart (against it, they would be pulled back together).
    body->AddForce(collision.impulse);
}

}  // namespace pelagic
