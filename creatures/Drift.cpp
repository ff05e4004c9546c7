#include "creatures/Drift.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Sea.h"
#include "creatures/NPCBehaviour.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(Drift)
void Drift::Reflect(engine::TypeBuilder<Drift>& r) {
    PEL_FIELD(r, speed);
    PEL_FIELD(r, bob_height);
    PEL_FIELD(r, bob_period);
    PEL_FIELD(r, surface_gap);
}

// A pooled jelly comes back somewhere else: it drifts its own way from there.
void Drift::OnEnable() {
    const float angle = engine::Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    heading_ = engine::Vector3(std::sin(angle), 0.0f, std::cos(angle));
    phase_ = engine::Random::Range(0.0f, 1.0f);
    last_bob_ = 0.0f;
    creature_ = GetComponent<NPCBehaviour>();
}

void Drift::Update() {
    if (const NPCBehaviour* c = creature_.get(); c != nullptr && c->Dead())
        return;
    const float dt = engine::Time::deltaTime;
    if (dt <= 0.0f)
        return;
    engine::Transform* t = transform();
    engine::Vector3 p = t->position() + heading_ * (speed * dt);
    // The bob is applied as the change of an offset, so the drift keeps no memory of a start.
    if (bob_period > 0.0f) {
        phase_ = std::fmod(phase_ + dt / bob_period, 1.0f);
        const float bob = bob_height * std::sin(2.0f * std::numbers::pi_v<float> * phase_);
        p.y += bob - last_bob_;
        last_bob_ = bob;
    }
    if (engine::GameObject* water = Sea::Water())
        p.y = std::min(p.y, water->transform()->position().y - surface_gap);
    t->SetPosition(p);
}

}  // namespace pelagic
