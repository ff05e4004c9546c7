// Inside engine/physics only: what the physics world keeps for each collider and body, and the
// small conversions between the engine's math and Bullet's that every part of the world uses.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine::physics_detail {

// What a collider's shape is made of, before the object's scale. Compared step to step to notice
// edits made by game code.
struct ShapeDesc {
    enum class Kind { None, Sphere, Box, Capsule, Heightfield };
    uint64_t revision = 0;  // Collider::RefreshShape count
    Kind kind = Kind::None;
    float v[4] = {0, 0, 0, 0};
    int n[2] = {0, 0};
    const void* source = nullptr;  // heightfield samples or image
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

// Sphere shapes are shared by every collider of the same radius (a crowd comes in a few sizes and
// Bullet never changes a shape it is given); other shapes belong to their collider.
struct ShapeRelease {
    bool owned = true;
    ShapeRelease() = default;
    explicit ShapeRelease(bool is_owned) : owned(is_owned) {}
    ShapeRelease(std::default_delete<btCollisionShape>) {}  // from a plain owning pointer
    void operator()(btCollisionShape* shape) const {
        if (owned)
            delete shape;
    }
};
using ShapePtr = std::unique_ptr<btCollisionShape, ShapeRelease>;

// The push and the parking pass read thousands of these every step, so what they read of a
// parked sphere sits in the first two cache lines.
struct alignas(64) ColliderSlot : WorldEntry {
    Collider* collider = nullptr;
    int layer = 0;
    bool member = false;        // a child shape of attached's compound
    bool moving = false;        // moved by game code since it was placed: wakes what it touches
    bool parked = false;        // kept out of Bullet while nothing is near (ParkedColliders)
    bool pose_pending = false;  // parked and moved: Bullet's object has not been given the pose
    // Transform readings at the last push: world pose for standalone colliders, pose in the
    // body's frame for members.
    Vector3 pushed_pos;
    // A sphere's radius and the layer's group and mask, as last added to the world, for the
    // parking pass (which then reads nothing but the slot).
    float radius = 0.0f;
    uint32_t group = 0;
    uint32_t mask = 0;
    Quaternion pushed_rot;
    Vector3 scale;
    // The collider is a SphereCollider: its shape is checked against `desc` straight from its
    // fields.
    bool sphere = false;
    ShapePtr shape;  // null: nothing to collide with (empty heightfield)
    ShapeDesc desc;
    BodySlot* attached = nullptr;  // the body this collider moves with
    std::vector<float> heights;    // heightfield samples; Bullet reads them in place
    Vector3 offset;  // shape origin from the collider's centre, object axes, world units
    // Standalone colliders only.
    // Null while parked (see EnsureObject).
    std::unique_ptr<btCollisionObject> object;
    size_t index = SIZE_MAX;  // in PhysicsWorld::standalone_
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

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform Pose(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Exact comparisons: a transform that game code did not touch reads back bit for bit.
inline bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline bool IsZero(const Vector3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Gives a parked collider's Bullet object the pose last pushed, before anything reads it.
inline void FlushPose(ColliderSlot* s) {
    if (!s->pose_pending || s->object == nullptr)
        return;
    s->pose_pending = false;
    const btTransform pose = Pose(s->pushed_pos + s->pushed_rot * s->offset, s->pushed_rot);
    s->object->setWorldTransform(pose);
    s->object->setInterpolationWorldTransform(pose);
}

// A parked collider has no Bullet object (it is most of a crowd's physics memory); this gives it
// one again, as the collider had it: static, or kinematic once game code has moved it, a trigger
// without contact response, its shape, at the pose last pushed.
inline btCollisionObject* EnsureObject(ColliderSlot* s) {
    if (s->object != nullptr) {
        FlushPose(s);
        return s->object.get();
    }
    s->object = std::make_unique<btCollisionObject>();
    s->object->setUserPointer(static_cast<WorldEntry*>(s));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s->trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (s->moving)
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    s->object->setCollisionFlags(flags);
    if (s->shape != nullptr)
        s->object->setCollisionShape(s->shape.get());
    s->pose_pending = true;
    FlushPose(s);
    return s->object.get();
}

// ---- From Bullet's objects back to ours ----------------------------------------------------

inline WorldEntry* EntryOf(const btCollisionObject* object) {
    return object != nullptr ? static_cast<WorldEntry*>(object->getUserPointer()) : nullptr;
}

// The collider a contact or hit names: a standalone collider, or the `child` of a body's compound
// (a body of one collider answers for any child index).
inline ColliderSlot* SlotOf(const btCollisionObject* object, int child) {
    WorldEntry* e = EntryOf(object);
    if (e == nullptr)
        return nullptr;
    if (!e->is_body)
        return static_cast<ColliderSlot*>(e);
    auto* b = static_cast<BodySlot*>(e);
    if (child >= 0 && static_cast<size_t>(child) < b->members.size())
        return b->members[static_cast<size_t>(child)];
    return b->members.size() == 1 ? b->members[0] : nullptr;
}

inline int LayerOf(const ColliderSlot* s) {
    return s->collider->gameObject()->layer;
}

inline bool QueryAccepts(const ColliderSlot* s, int layer_mask) {
    if (s->trigger && !Physics::queriesHitTriggers)
        return false;
    return (layer_mask & (1 << LayerOf(s))) != 0;
}

}  // namespace engine::physics_detail
