// Inside engine/physics only: the Bullet world behind colliders, rigid bodies and queries. Game
// code and other modules use Physics, Collider and Rigidbody and never include this header.
//
// Each step: push the transforms that game code moved (static and trigger colliders, kinematic
// bodies, teleported dynamic bodies) and the body settings that changed, step Bullet once, write
// the dynamic bodies' poses back to their transforms, read the contact manifolds into collider
// pairs, diff them against the last step's pairs and deliver enter / stay / exit and collision
// enter to the components of both objects.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Handle.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace engine::physics_detail {

// What a collider's shape is made of, before the object's scale. Compared step to step to notice
// edits made by game code.
struct ShapeDesc {
    enum class Kind { None, Sphere, Box, Capsule, Heightfield };
    Kind kind = Kind::None;
    float v[4] = {0, 0, 0, 0};
    int n[2] = {0, 0};
    const void* source = nullptr;  // heightfield samples or image
    uint64_t revision = 0;         // Collider::RefreshShape count
    bool operator==(const ShapeDesc&) const = default;
};

// What every btCollisionObject's user pointer points at.
struct WorldEntry {
    bool is_body = false;
    bool trigger = false;
    // Colliders of one owner never pair: a body's object for its colliders, else the collider's
    // own object.
    uint64_t owner = 0;
    // Standalone colliders: the step that will see them at their latest pose (the world's step
    // count when they were last placed). A pair of standalone colliders that neither has been
    // placed for the coming step keeps its contacts from the last one.
    uint64_t placed_for = 0;
};

struct BodySlot;

struct ColliderSlot : WorldEntry {
    Collider* collider = nullptr;
    BodySlot* attached = nullptr;  // the body this collider moves with
    bool member = false;           // a child shape of attached's compound
    int layer = 0;
    ShapeDesc desc;
    Vector3 scale;
    std::unique_ptr<btCollisionShape> shape;  // null: nothing to collide with (empty heightfield)
    std::vector<float> heights;               // heightfield samples; Bullet reads them in place
    Vector3 offset;  // shape origin from the collider's centre, object axes, world units
    // Transform readings at the last push: world pose for standalone colliders, pose in the
    // body's frame for members.
    Vector3 pushed_pos;
    Quaternion pushed_rot;
    // Standalone colliders only.
    std::unique_ptr<btCollisionObject> object;
    size_t index = SIZE_MAX;  // in PhysicsWorld::standalone_
    bool moving = false;      // moved by game code since it was placed: wakes what it touches
};

struct BodySlot : WorldEntry {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;  // the shape of a body without solid colliders
    std::vector<ColliderSlot*> members;
    size_t index = SIZE_MAX;  // in PhysicsWorld::bodies_
    int layer = 0;
    bool kinematic = false;
    bool rebuild = false;  // a member's shape changed
    // Settings as last applied to Bullet.
    float mass = -1.0f;
    float drag = -1.0f;
    float angular_drag = -1.0f;
    float damping_dt = -1.0f;
    int use_gravity = -1;
    int constraints = -1;
    int ccd = -1;
    Vector3 applied_velocity;
    Vector3 applied_angular_velocity;
    Vector3 pre_step_velocity;
    // Transform readings right after the last write (a difference means game code moved it).
    Vector3 written_pos;
    Quaternion written_rot;
    // The last two step poses, for interpolation, and what was last shown between steps.
    Vector3 prev_pos, cur_pos, shown_pos;
    Quaternion prev_rot, cur_rot, shown_rot;
    bool shown = false;
};

enum class PairKind : uint8_t { Trigger, Collision };
enum class EventType : uint8_t { Exit, Enter, Stay };

struct PairState {
    uint64_t key = 0;  // lower collider serial in the high half
    PairKind kind = PairKind::Trigger;
    Handle<Collider> a;  // the collider with the lower serial
    Handle<Collider> b;
};

struct RawContact {
    Vector3 point;
    Vector3 normal_on_a;  // points from b toward a
    float separation = 0;
};

struct CollisionData {
    Vector3 impulse_on_a;
    Vector3 velocity_a;
    Vector3 velocity_b;
    std::vector<RawContact> contacts;
};

struct PendingEvent {
    EventType type = EventType::Enter;
    PairKind kind = PairKind::Trigger;
    uint64_t key = 0;
    Handle<Collider> a;
    Handle<Collider> b;
    int collision = -1;  // index into the step's collision data
};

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

    size_t pairCount() const { return pairs_.size(); }
    btDiscreteDynamicsWorld& world() { return *world_; }
    uint64_t stepsDone() const { return steps_done_; }

private:
    PhysicsWorld();

    void Attach(ColliderSlot* s);
    void Detach(ColliderSlot* s);
    void AddStandaloneToWorld(ColliderSlot* s);
    void RemoveStandaloneFromWorld(ColliderSlot* s);
    void PlaceStandalone(ColliderSlot* s, const Vector3& pos, const Quaternion& rot);
    void BuildShape(ColliderSlot* s);
    void RebuildBody(BodySlot* b);
    void ApplyBodySettings(BodySlot* b, float dt, bool force);
    // `stepping`: a step follows at once, and Bullet refreshes the bounds of every active object
    // itself, so a solid collider woken here is not refreshed twice.
    void PushStandalone(ColliderSlot* s, std::vector<ColliderSlot*>& reattach, bool stepping);
    void SyncTransforms(bool stepping);
    void PushBody(BodySlot* b, float dt, std::vector<ColliderSlot*>& reattach);
    void SyncWorldSettings(float dt);
    void WriteBack();
    void GatherPairs();
    void Deliver(const std::vector<PendingEvent>& events,
                 const std::vector<CollisionData>& collisions);
    void DeliverSide(const PendingEvent& event, const Handle<Collider>& self,
                     const Handle<Collider>& other, const Collision* collision);
    bool PairCurrent(uint64_t key, PairKind kind) const;
    BodySlot* FindBody(const Collider* collider) const;
    Vector3 VelocityOf(const ColliderSlot* s) const;
    uint32_t Group(int layer) const;
    uint32_t MaskFor(int layer) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<ColliderSlot*> standalone_;
    std::vector<BodySlot*> bodies_;
    std::vector<PairState> pairs_;  // sorted by key
    uint32_t next_serial_ = 1;
    uint64_t steps_done_ = 0;
    Vector3 applied_gravity_;
    uint64_t applied_matrix_revision_ = 0;
    float last_dt_ = 0.02f;
    // Scratch reused by every step.
    std::vector<PairState> new_pairs_;
    std::vector<PendingEvent> events_;
    std::vector<CollisionData> collisions_;
};

}  // namespace engine::physics_detail
