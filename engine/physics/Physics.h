// World-wide physics settings and queries: gravity, ray casts, overlap tests and the layer
// collision table. Queries see the world as of the last physics step (plus colliders switched on
// since); call SyncTransforms first to include transforms moved in between.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Result.h"
#include "engine/scene/Layers.h"

namespace engine {

class Collider;

enum class ContactEventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

class Physics {
public:
    // Told of every trigger and collision event as it reaches one side's object, in delivery
    // order, before that object's components hear it. For logs and tools; unset in play.
    static inline void (*contactTrace)(ContactEventKind kind, const Collider* self,
                                       const Collider* other) = nullptr;
    // Acceleration of every body that uses gravity, units/s²; read at each step.
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    // Whether ray casts and overlap queries report trigger colliders.
    static inline bool queriesHitTriggers = false;
    // Rays longer than this (an infinite `maxDistance`) are cut to it, units.
    static constexpr float kMaxRayDistance = 1e6f;

    // The closest collider on `layerMask` along the ray within `maxDistance` units; `direction`
    // need not be unit length (a zero direction hits nothing).
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        int layerMask, RaycastHit& hit);
    static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = Mathf::Infinity,
                                             int layerMask = LayerMask::kDefaultRaycastLayers);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Mathf::Infinity,
                                              int layerMask = LayerMask::kDefaultRaycastLayers);
    // Colliders on `layerMask` touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                int layerMask = LayerMask::kEverything);

    // The layer collision table (see LayerCollisionMatrix); changes apply at the next step.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Reads the "collisions" key of assets/layers.json again.
    static Result<void> ReloadLayerCollisions();

    // Pushes every moved transform into the physics world now, without stepping.
    static void SyncTransforms();
};

}  // namespace engine
