/*
 * Cast activates the ball, places it and fixes its heading. Update then moves it along that
 * heading until TTL has passed, while OnTriggerEnter handles what it touches. Every ending goes
 * through Hide, which destroys the object or deactivates it for another Cast.
 */
#include "creatures/Fireball.h"

#include "core/Sea.h"
#include "core/Sounder.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace pelagic {

namespace {
// A ball that hit the whale lingers this long before it goes.
constexpr float kHitHideDelay = 0.3f;
}  // namespace

PEL_REGISTER_COMPONENT(Fireball)
void Fireball::Reflect(engine::TypeBuilder<Fireball>& r) {
    PEL_FIELD(r, start_local_pos);
    PEL_FIELD(r, damage);
    PEL_FIELD(r, speed);
    PEL_FIELD(r, TTL);
    PEL_FIELD(r, destroy);
    PEL_FIELD(r, House);
    PEL_METHOD(r, Hide);
}

bool Fireball::IsInLayerMask(const engine::GameObject& object, int32_t mask) {
    // Shifting a 32-bit value by a negative count or by more than 31 is undefined, so such layers
    // match nothing.
    if (object.layer < 0 || object.layer > 31)
        return false;
    // Bit n stands for layer n: layer 3 tests 1u << 3, which is 8.
    return (static_cast<uint32_t>(mask) & (1u << object.layer)) != 0;
}

void Fireball::Cast(engine::Transform* targ, engine::Transform* caster) {
    gameObject()->SetActive(true);
    engine::Transform* t = transform();
    if (caster != nullptr)
        t->SetPosition(caster->position());
    // The offset follows the rotation the ball has before LookAt turns it.
    t->Translate(start_local_pos, engine::Space::Self);
    target = targ;
    // A target exactly at the ball's position gives no direction, so the rotation is kept.
    if (targ != nullptr && (targ->position() - t->position()).sqrMagnitude() > 0.0f)
        t->LookAt(targ->position());
    life_time = 0.0f;
}

void Fireball::Update() {
    const float dt = engine::Time::deltaTime;
    life_time += dt;
    if (life_time > TTL) {
        Hide();
        return;
    }
    engine::Transform* t = transform();
    t->SetPosition(t->position() + t->forward() * (speed * dt));
}

void Fireball::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr)
        return;
    if (IsInLayerMask(*other->gameObject(), House))
        Hide();
    engine::Transform* aimed = target.get();
    if (aimed == nullptr || other->transform() != aimed)
        return;
    if (Sounder* s = Sounder::Instance.get())
        s->Play("fireball");
    IWhale* whale = Sea::whale ? Sea::whale.get() : IWhale::live.get();
    if (whale != nullptr)
        whale->TakeDamege(damage, nullptr);
    // Update keeps moving the ball during this delay.
    Invoke("Hide", kHitHideDelay);
}

void Fireball::Hide() {
    engine::GameObject* go = gameObject();
    if (destroy) {
        engine::Scene::Get().Destroy(go);
        return;
    }
    go->SetActive(false);
    transform()->localPosition = start_local_pos;
}

}  // namespace pelagic
