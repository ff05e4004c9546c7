#include "items/BreakableObject.h"

#include <algorithm>
#include <memory>

#include "core/IMainQuest.h"
#include "core/Sea.h"
#include "core/Sounder.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "items/Food.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(BreakableObject)
void BreakableObject::Reflect(engine::TypeBuilder<BreakableObject>& r) {
    PEL_FIELD(r, taskKey);
    PEL_FIELD(r, destrucitonForce);
    PEL_FIELD(r, drag);
    PEL_METHOD(r, IncrementQuestItem);
}

void BreakableObject::Start() {
    blocked = false;
}

void BreakableObject::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || !other->CompareTag("Player") || blocked)
        return;

    engine::Rigidbody* body = gameObject()->GetComponent<engine::Rigidbody>();
    if (body == nullptr)
        body = gameObject()->AddComponent<engine::Rigidbody>();
    blocked = true;
    body->isKinematic = false;
    body->useGravity = true;
    body->drag = std::max(body->drag, drag);
    // Knocked away from the whale, so the crate tumbles off in the direction it was hit rather
    // than toward the world's origin. A whale right at the crate's centre pushes it upward.
    engine::Vector3 away = transform()->position() - other->transform()->position();
    away = away.sqrMagnitude() > 0.0f ? away.normalized() : engine::Vector3::up;
    body->AddForce(away * destrucitonForce, engine::ForceMode::Impulse);

    if (Sounder* sounder = Sounder::Instance.get())
        sounder->Play("break_wood");
    IncrementQuestItem();
}

void BreakableObject::IncrementQuestItem() {
    // A stand-alone food record, as if a quest food with this one key had been eaten.
    auto record = std::make_unique<Food>();
    record->enable_to_eat = true;
    record->task_keys = {taskKey};
    if (IMainQuest* quest = Sea::main_quest.get())
        quest->ItemEated(record.get());
}

}  // namespace pelagic
