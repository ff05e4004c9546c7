// Inside engine/physics only: the Bullet world behind colliders, rigid bodies and queries. Game
// code and other modules use Physics, Collider and Rigidbody and never include this header.
//
// The world keeps the registry of colliders and bodies, steps, syncs and interpolates. Each step:
// push the transforms that game code moved (static and trigger colliders, kinematic bodies,
// teleported dynamic bodies) and the body settings that changed, step Bullet once, write the
// dynamic bodies' poses back to their transforms (solid spheres that game code moves and that
// nothing is near are kept out of Bullet meanwhile, see ParkedColliders); then the contact tracker
// reads the step's contacts into events and delivers them once the step is over. Shapes are built
// by ShapeBuilder, ray casts and overlap tests answered by PhysicsQueries.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PairCache.h"
#include "engine/physics/ParkedColliders.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Handle.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace engine::physics_detail {

class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    void AddCollider(Collider* collider);
    // Exits go to both objects unless `send_exits` is false (the collider is being freed).
    void RemoveCollider(Collider* collider, bool send_exits);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    Rigidbody* AttachedBody(const Collider* collider) const;
    bool IsSleeping(const Rigidbody* body) const;
    void SetSleeping(Rigidbody* body, bool sleeping);

    void Step(float dt);
    void SyncTransforms();
    // Between steps, for bodies that interpolate: show the in-between pose after LateUpdate and
    // put the step pose back at the start of the next frame.
    void ShowInterpolated();
    void RestoreStepPoses();
    void SceneUnloaded();

    bool Raycast(const Vector3& origin, const Vector3& direction, float max_distance,
                 int layer_mask, RaycastHit* closest, std::vector<RaycastHit>* all);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layer_mask);

    size_t pairCount() const { return contacts_.pairCount(); }
    btDiscreteDynamicsWorld& world() { return *world_; }
    uint64_t stepsDone() const { return steps_done_; }
    size_t parkedCount() const { return parked_.parkedCount(); }

private:
    PhysicsWorld();

    void Attach(ColliderSlot* s);
    void Detach(ColliderSlot* s);
    void AddStandaloneToWorld(ColliderSlot* s);
    void RemoveStandaloneFromWorld(ColliderSlot* s);
    void PlaceStandalone(ColliderSlot* s, const Vector3& pos, const Quaternion& rot);
    void RebuildBody(BodySlot* b);
    void ApplyBodySettings(BodySlot* b, float dt, bool force);
    // `stepping`: a step follows at once, and Bullet refreshes the bounds of every active object
    // itself, so a solid collider woken here is not refreshed twice.
    void PushStandalone(ColliderSlot* s, std::vector<ColliderSlot*>& reattach, bool stepping);
    void SyncTransforms(bool stepping);
    void PushBody(BodySlot* b, float dt, std::vector<ColliderSlot*>& reattach);
    void SyncWorldSettings(float dt);
    void WriteBack();
    BodySlot* FindBody(const Collider* collider) const;
    uint32_t Group(int layer) const;
    uint32_t MaskFor(int layer) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<PairCache> pairs_;  // outlives the broadphase that files pairs in it
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<ColliderSlot*> standalone_;
    std::vector<BodySlot*> bodies_;
    uint32_t next_serial_ = 1;
    uint64_t steps_done_ = 0;
    Vector3 applied_gravity_;
    uint64_t applied_matrix_revision_ = 0;
    float last_dt_ = 0.02f;
    ContactTracker contacts_;
    ParkedColliders parked_;
};

}  // namespace engine::physics_detail
