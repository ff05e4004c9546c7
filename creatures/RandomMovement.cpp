#include "creatures/RandomMovement.h"

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(RandomMovement)
void RandomMovement::Reflect(engine::TypeBuilder<RandomMovement>& r) {
    PEL_FIELD(r, randomValue);
}

// Start runs once in the component's life, so switching it on again after OnDisable stopped the
// routines does not bring them back.
void RandomMovement::Start() {
    PEL_START_ROUTINE(cr_RandomValue);
    PEL_START_ROUTINE(cr_Turn);
}

void RandomMovement::OnDisable() {
    PEL_STOP_ROUTINE(cr_RandomValue);
    PEL_STOP_ROUTINE(cr_Turn);
}

engine::Routine RandomMovement::cr_RandomValue() {
    while (true) {
        randomValue = engine::Random::value() * 360.0f - 180.0f;
        engine::Log::Debug("RandomMovement {}: {}", gameObject()->name, randomValue);
        co_await engine::WaitForSeconds{1.0f};
    }
}

engine::Routine RandomMovement::cr_Turn() {
    while (true) {
        co_await engine::NextFrame{};
        engine::Transform* t = transform();
        const engine::Vector3 e = t->eulerAngles();
        const float y = engine::Mathf::Lerp(e.y, e.y - randomValue, 0.003f);
        t->SetEulerAngles({e.x, y, e.z});
    }
}

}  // namespace pelagic
