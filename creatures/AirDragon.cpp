/*
 * Flies a dragon round a list of way points and throws fireballs at the whale when it is near.
 * Update moves, turns and fires; a routine refreshes the in-reach flag between frames; touching a
 * way point's collider picks the next one. The heading is worked out once, when SetNextWP chooses
 * a target, and Update only turns toward that stored value.
 */
#include "creatures/AirDragon.h"

#include "core/Sea.h"
#include "core/Sounder.h"
#include "creatures/Fireball.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace pelagic {

namespace {
// Seconds between the checks of the whale's distance.
constexpr float kRangeCheckPeriod = 0.6f;

engine::Transform* Whale() {
    if (IWhale* whale = Sea::whale.get())
        return whale->transform();
    return nullptr;
}
}  // namespace

PEL_REGISTER_COMPONENT(AirDragon)
void AirDragon::Reflect(engine::TypeBuilder<AirDragon>& r) {
    PEL_FIELD(r, way_points);
    PEL_FIELD(r, fireball_prefab);
    PEL_FIELD(r, rotationSpeed);
    PEL_FIELD(r, move_speed);
    PEL_FIELD(r, attack_distance).AtLeast(0);
    PEL_FIELD(r, attack_cd);
    PEL_METHOD(r, SetNextWP);
    PEL_METHOD(r, Attack);
}

void AirDragon::Start() {
    SetNextWP();
    PEL_START_ROUTINE(cr_CheckRange);
}

void AirDragon::SetNextWP() {
    // A way point that no longer exists is passed over, so the circuit closes around the gap;
    // with none left the dragon has nowhere to go and hovers.
    const int count = static_cast<int>(way_points.size());
    // A current index outside the list becomes -1, so the search begins at entry 0. With four
    // points and current 3, step 1 gives (3 + 1) % 4 = 0, and step 4 comes back to 3, so a sole
    // surviving point can be chosen again.
    const int from = (current_ < 0 || current_ >= count) ? -1 : current_;
    target = engine::Handle<engine::Transform>();
    for (int step = 1; step <= count; ++step) {
        const int i = (from + step) % count;
        if (way_points[static_cast<size_t>(i)]) {
            current_ = i;
            target = way_points[static_cast<size_t>(i)];
            break;
        }
    }
    engine::Transform* wp = target.get();
    if (wp == nullptr) {
        current_ = -1;
        return;
    }
    const engine::Vector3 to = wp->position() - transform()->position();
    // Standing exactly on the way point gives no direction to look along, so the old heading
    // stays.
    if (to.sqrMagnitude() <= 0.0f)
        return;
    const engine::Vector3 e = engine::Quaternion::LookRotation(to).eulerAngles();
    targetRotation = engine::Quaternion::Euler(e.x, e.y, 0.0f);
}

engine::Routine AirDragon::cr_CheckRange() {
    while (true) {
        engine::Transform* whale = Whale();
        attack_range = whale != nullptr &&
                       (whale->position() - transform()->position()).magnitude() < attack_distance;
        co_await engine::WaitForSeconds{kRangeCheckPeriod};
    }
}

void AirDragon::Update() {
    // The forward step below is not scaled by frame time, so without this return the dragon would
    // keep flying while paused.
    if (engine::Time::timeScale == 0.0f)
        return;  // paused
    const float dt = engine::Time::deltaTime;
    if (!target)
        SetNextWP();  // the way point it was heading for is gone
    engine::Transform* t = transform();
    if (target) {
        t->SetPosition(t->position() + t->forward() * move_speed);
        t->SetRotation(
            engine::Quaternion::Slerp(t->rotation(), targetRotation, dt * rotationSpeed));
    }
    if (attack_range && cd <= 0.0f) {
        if (Sounder* s = Sounder::Instance.get())
            s->Play("dragon_distance");
        Attack();
    }
    if (cd > 0.0f)
        cd -= dt;
}

void AirDragon::Attack() {
    // The cooldown starts before the template is looked up, so a dragon without one also waits
    // attack_cd before Update calls again.
    cd = attack_cd;
    engine::GameObject* templ = fireball_prefab.get();
    if (templ == nullptr)
        return;
    engine::GameObject* ball = engine::Scene::Get().Instantiate(*templ);
    if (Fireball* f = ball != nullptr ? ball->GetComponent<Fireball>() : nullptr)
        f->Cast(Whale(), transform());
}

void AirDragon::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr)
        return;
    const engine::Transform* touched = other->transform();
    for (const auto& wp : way_points) {
        if (wp.get() == touched) {
            SetNextWP();
            return;
        }
    }
}

}  // namespace pelagic
