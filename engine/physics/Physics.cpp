/*
 * Thin static front for the physics module: queries and transform syncing go to the one
 * PhysicsWorld, layer settings to LayerCollisionMatrix, and nothing is kept here.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, RaycastHit& hit) {
    // The world's one ray cast serves both forms: a hit pointer with a null list here, the reverse
    // in RaycastAll.
    return physics_detail::PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask,
                                                       &hit, nullptr);
}

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction,
                                           float maxDistance, int layerMask) {
    RaycastHit hit;
    // On a miss the local hit is dropped, so callers never see a partly filled one.
    if (!Raycast(origin, direction, maxDistance, layerMask, hit))
        return std::nullopt;
    return hit;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    physics_detail::PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, nullptr,
                                                &hits);
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask) {
    return physics_detail::PhysicsWorld::Get().OverlapSphere(center, radius, layerMask);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The table stores whether layers touch, the opposite of ignoring, hence the negation: ignore
    // = true stores false, and GetIgnoreLayerCollision negates again when reading.
    LayerCollisionMatrix::SetCollides(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !LayerCollisionMatrix::Collides(layer1, layer2);
}

Result<void> Physics::ReloadLayerCollisions() {
    return LayerCollisionMatrix::Reload();
}

void Physics::SyncTransforms() {
    physics_detail::PhysicsWorld::Get().SyncTransforms();
}

}  // namespace engine
