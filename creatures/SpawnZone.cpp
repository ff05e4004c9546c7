/*
 * When the whale's body enters the trigger, objects are taken from the pool under randomly picked
 * keys and set down where downward raycasts hit. objects_spawned remembers them until the whale
 * leaves, when they go back to the pool. Both handlers rely on the pool handle taken in Start.
 */
#include "creatures/SpawnZone.h"

#include "core/IWhale.h"
#include "core/MonoPull.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace pelagic {

namespace {
// The probe starts _aux_height above the zone, so of these 500 units 400 reach below its centre.
constexpr float kPlaceProbeLength = 500.0f;
constexpr float kGroundProbeLength = 3000.0f;
}  // namespace

PEL_REGISTER_COMPONENT(SpawnZone)
void SpawnZone::Reflect(engine::TypeBuilder<SpawnZone>& r) {
    PEL_FIELD(r, max_objects).AtLeast(0);
    PEL_FIELD(r, respawn_cd);
    PEL_FIELD(r, activate_radius).AtLeast(0);
    PEL_FIELD(r, spawn_radius).AtLeast(0);
    PEL_FIELD(r, layer_mask);
    PEL_FIELD(r, allowed_objects_keys);
    PEL_METHOD(r, AttachToGround);
}

void SpawnZone::Start() {
    objects_spawned.clear();
    pull = MonoPull::Instance;
}

bool SpawnZone::IsWhale(engine::Collider* other) {
    // The whale's own body only: its reach and knocking volumes are colliders of the whale too,
    // and each would place (and take back) a batch of its own.
    return other != nullptr && other->gameObject()->GetComponent<IWhale>() != nullptr;
}

void SpawnZone::OnTriggerEnter(engine::Collider* other) {
    // An empty key list must stop here, because the pick below indexes into it.
    if (!IsWhale(other) || allowed_objects_keys.empty())
        return;
    MonoPull* p = pull.get();
    if (p == nullptr)
        return;
    const engine::Vector3 center = transform()->position();
    for (int32_t i = 0; i < max_objects; ++i) {
        // With spawn_radius 20, a random (0.5, -0.25) becomes an offset of (10, -5), used as x and
        // z.
        const engine::Vector2 offset = engine::Random::insideUnitCircle() * spawn_radius;
        engine::RaycastHit hit;
        // A miss leaves the point at the world's origin.
        engine::Physics::Raycast(center + engine::Vector3(offset.x, _aux_height, offset.y),
                                 engine::Vector3::down, kPlaceProbeLength, layer_mask, hit);
        const int pick = engine::Random::Range(0, static_cast<int>(allowed_objects_keys.size()));
        engine::GameObject* obj = p->Pop(allowed_objects_keys[static_cast<size_t>(pick)]);
        // A failed Pop is not retried, so a visit may place fewer than max_objects.
        if (obj == nullptr)
            continue;
        obj->transform()->SetPosition(hit.point);
        objects_spawned.emplace_back(obj);
    }
}

void SpawnZone::OnTriggerExit(engine::Collider* other) {
    // The same test as on entry, so the whale's other colliders leaving do not end the visit
    // early.
    if (!IsWhale(other))
        return;
    if (MonoPull* p = pull.get()) {
        // Objects destroyed in the meantime give null and are skipped.
        for (const auto& h : objects_spawned) {
            if (engine::GameObject* obj = h.get())
                p->Return(obj);
        }
    }
    // Cleared even without a pool, so the next visit starts with an empty list and returns nothing
    // twice.
    objects_spawned.clear();
}

void SpawnZone::AttachToGround() {
    engine::Transform* t = transform();
    engine::RaycastHit hit;
    // The upward probe runs only if the downward one misses. When both miss, the zone stays where
    // it is.
    if (engine::Physics::Raycast(t->position(), engine::Vector3::down, kGroundProbeLength,
                                 layer_mask, hit) ||
        engine::Physics::Raycast(t->position(), engine::Vector3::up, kGroundProbeLength, layer_mask,
                                 hit)) {
        t->SetPosition(hit.point);
    }
}

}  // namespace pelagic
