/*
 * Keeps Bullet's world in step with the game's colliders, rigidbodies and transforms. Each
 * collider gets a slot that is either a child of its body's compound or a standalone collision
 * object, and Attach and Detach move it between the two. A step pushes changed settings, poses,
 * velocities and forces into Bullet, simulates, writes the results back to the transforms and then
 * delivers contact events. Changes by game code are found by comparing current values with those
 * last pushed or written, so whatever writes to a transform or velocity here must also refresh the
 * stored copy. Between steps, interpolated poses are shown on the transforms and taken back before
 * the next frame's game code runs.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine::physics_detail {
namespace {

// The generation fills the high 32 bits and the index the low ones, so an index used again gives a
// different owner: generation 2, index 5 becomes 0x0000000200000005.
uint64_t IdOf(const GameObject* go) {
    ObjectId id = go->id();
    return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}

// Damping per second as the game tunes it (v shrinks by 1 / (1 + drag·dt) a step) turned into
// Bullet's per-step factor (v shrinks by (1 − d)^dt).
float ToBulletDamping(float drag, float dt) {
    if (!(drag > 0.0f) || !(dt > 0.0f))
        return 0.0f;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, d = 1 - 1.02^-50,
    // about 0.63, and a step then scales the velocity by 0.37^0.02, about 0.98, which is 1 / 1.02.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// Pairs that can never matter are dropped before they reach the pair cache: colliders of one
// owner, and two solid colliders that neither moves under the simulation.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept each other. A group or mask of zero on either side therefore
        // rules the pair out.
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
            return false;
        }
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const WorldEntry* e0 = EntryOf(o0);
        const WorldEntry* e1 = EntryOf(o1);
        if (e0 == nullptr || e1 == nullptr)
            return true;
        // Most candidates are creatures swimming past each other: two solids that game code
        // moves. Only triggers lack contact response, so the objects' own flags decide this
        // before the entries are read.
        if (o0->hasContactResponse() && o1->hasContactResponse() &&
            o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) {
            return false;
        }
        return e0->owner != e1->owner;
    }
};

// Triggers are tested whatever their activation state (a trigger reports the static and the
// sleeping colliders inside it); solid pairs need a body that moves under the simulation.
class Dispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Only triggers lack contact response, so a pair with a trigger is tested even when both
        // objects are asleep or static.
        if (!a->hasContactResponse() || !b->hasContactResponse())
            return true;
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject())
            return false;
        return a->isActive() || b->isActive();
    }
};

// The order in which one step's contacts are solved: by the colliders' creation order (then the
// shapes' child indices), not by the order Bullet happened to make its manifolds in, so that
// adding or taking out an object elsewhere never changes how two bodies push each other.
uint64_t SolveOrderKey(const btPersistentManifold* m, uint32_t& children) {
    // A manifold without points gives child -1, which SlotOf still resolves for standalone
    // colliders and for bodies of one collider.
    const int i0 = m->getNumContacts() > 0 ? m->getContactPoint(0).m_index0 : -1;
    const int i1 = m->getNumContacts() > 0 ? m->getContactPoint(0).m_index1 : -1;
    const ColliderSlot* s0 = SlotOf(m->getBody0(), i0);
    const ColliderSlot* s1 = SlotOf(m->getBody1(), i1);
    const uint64_t a = s0 != nullptr ? s0->collider->serial() : 0;
    const uint64_t b = s1 != nullptr ? s1->collider->serial() : 0;
    children = (static_cast<uint32_t>(i0 & 0xffff) << 16) | static_cast<uint32_t>(i1 & 0xffff);
    // The smaller serial goes in the high half, so the key is the same whichever object Bullet
    // calls body 0: serials 7 and 3 give (3 << 32) | 7 both ways. This needs serials that fit in
    // 32 bits.
    return (std::min(a, b) << 32) | std::max(a, b);
}

class Solver final : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int num_bodies,
                        btPersistentManifold** manifolds, int num_manifolds,
                        btTypedConstraint** constraints, int num_constraints,
                        const btContactSolverInfo& info, btIDebugDraw* debug,
                        btDispatcher* dispatcher) override {
        if (num_manifolds > 1) {
            // The solver works through contacts one after another, so their order affects the
            // result. A stable sort leaves manifolds with equal keys in the order they came.
            std::stable_sort(manifolds, manifolds + num_manifolds,
                             [](const btPersistentManifold* x, const btPersistentManifold* y) {
                                 uint32_t cx = 0, cy = 0;
                                 const uint64_t kx = SolveOrderKey(x, cx);
                                 const uint64_t ky = SolveOrderKey(y, cy);
                                 return kx != ky ? kx < ky : cx < cy;
                             });
        }
        return btSequentialImpulseConstraintSolver::solveGroup(
            bodies, num_bodies, manifolds, num_manifolds, constraints, num_constraints, info, debug,
            dispatcher);
    }
};

// Two standalone colliders that have not moved since the last step touch exactly as they did:
// their pair keeps the contacts it has (a trigger lying on the sea floor would otherwise run a
// convex-against-triangles test every step for nothing).
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    // A pair without an algorithm has not been tested yet and has no contacts to keep, so it goes
    // on to the full test.
    if (pair.m_algorithm != nullptr) {
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const WorldEntry* e0 = EntryOf(o0);
        const WorldEntry* e1 = EntryOf(o1);
        if (e0 != nullptr && e1 != nullptr && !e0->is_body && !e1->is_body) {
            // The count rises only after the simulation, so a collider placed while 41 steps were
            // done carries 41 and is tested in the step that follows. In the next one the count is
            // 42, and the pair is skipped unless one of the two was placed again.
            const uint64_t step = PhysicsWorld::Get().stepsDone();
            if (e0->placed_for != step && e1->placed_for != step)
                return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Created on first use and not deleted, so colliders and bodies that unregister late in
    // shutdown still find it.
    static PhysicsWorld* world = new PhysicsWorld();  // lives for the whole run
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    // Each Bullet part keeps plain pointers to the ones made before it, so the order here matters
    // and the earlier parts must outlive the later ones.
    dispatcher_ = std::make_unique<Dispatcher>(config_.get());
    dispatcher_->setNearCallback(&NearCallback);
    pairs_ = std::make_unique<PairCache>();
    broadphase_ = std::make_unique<btDbvtBroadphase>(pairs_.get());
    // A collider moved by game code grows its broadphase box ahead of its motion by half its own
    // size, so a creature swimming steadily re-files itself in the tree every few dozen steps
    // rather than every step. Contacts still come from the shapes, so only candidate pairs grow.
    broadphase_->setVelocityPrediction(0.5f);
    filter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<Solver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    // Static colliders are refreshed when they move; Bullet refreshes the moving bodies.
    world_->setForceUpdateAllAabbs(false);
    // The gravity and matrix revision handed to Bullet are remembered so that SyncWorldSettings
    // can tell when the game changes them.
    applied_gravity_ = Physics::gravity;
    world_->setGravity(ToBt(applied_gravity_));
    applied_matrix_revision_ = LayerCollisionMatrix::revision();
}

uint32_t PhysicsWorld::Group(int layer) const {
    // Shifting by a layer outside 0 to 31 would be undefined, so such a layer gets an empty group,
    // and PairFilter then pairs it with nothing.
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}
uint32_t PhysicsWorld::MaskFor(int layer) const {
    return LayerCollisionMatrix::Mask(layer);
}

// ---- Registration --------------------------------------------------------------------------

BodySlot* PhysicsWorld::FindBody(const Collider* collider) const {
    // The search starts at the collider's own object and goes up, so the nearest body wins. A
    // Rigidbody without a slot is passed over, which AddBody and RemoveBody rely on.
    for (Transform* t = collider->transform(); t != nullptr; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get());
                rb != nullptr && rb->slot_ != nullptr) {
                return rb->slot_;
            }
        }
    }
    return nullptr;
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider* collider) const {
    // A registered collider answers from its slot; one without a slot has to search its parents.
    if (collider->slot_ != nullptr) {
        return collider->slot_->attached != nullptr ? collider->slot_->attached->rb : nullptr;
    }
    BodySlot* b = FindBody(collider);
    return b != nullptr ? b->rb : nullptr;
}

void PhysicsWorld::AddCollider(Collider* collider) {
    if (collider->slot_ != nullptr)
        return;
    // The serial is given once and survives removal and re-adding, so creation order stays the
    // same for solving, query results and contact pairs.
    if (collider->serial_ == 0)
        collider->serial_ = next_serial_++;
    auto* s = new ColliderSlot();
    s->collider = collider;
    collider->slot_ = s;
    Attach(s);
}

void PhysicsWorld::RemoveCollider(Collider* collider, bool send_exits) {
    ColliderSlot* s = collider->slot_;
    if (s == nullptr)
        return;
    // Detach comes before the delete, because the compound or the world still refers to the slot's
    // shape and object. The contacts are ended by serial, so they do not need the slot any more.
    Detach(s);
    collider->slot_ = nullptr;
    delete s;

    // A scene unload ends every pair without a word, as if all its objects went at once.
    if (Scene::Get().unloading())
        send_exits = false;
    contacts_.EndPairsOf(collider->serial_, send_exits);
}

void PhysicsWorld::Attach(ColliderSlot* s) {
    Collider* c = s->collider;
    GameObject* go = c->gameObject();
    s->attached = FindBody(c);
    s->trigger = c->isTrigger;
    s->layer = go->layer;
    // A collider under a body takes the body's owner id even when it stays standalone, which keeps
    // a trigger from pairing with the body it hangs on.
    s->owner = IdOf(s->attached != nullptr ? s->attached->rb->gameObject() : go);
    s->is_body = false;
    ShapeBuilder::Build(s);
    const bool heightfield = s->desc.kind == ShapeDesc::Kind::Heightfield;
    // Only solid colliders with a shape, other than heightfields, join the compound. The rest get
    // their own object and follow the transform, with `attached` still naming the body.
    if (s->attached != nullptr && !s->trigger && !heightfield && s->shape != nullptr) {
        s->member = true;
        s->attached->members.push_back(s);
        RebuildBody(s->attached);
        return;
    }
    s->member = false;
    s->moving = false;
    s->object = std::make_unique<btCollisionObject>();
    s->object->setUserPointer(static_cast<WorldEntry*>(s));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s->trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s->object->setCollisionFlags(flags);
    // The slot stores its place in standalone_, so Detach can take it out without a search.
    s->index = standalone_.size();
    standalone_.push_back(s);
    AddStandaloneToWorld(s);
}

void PhysicsWorld::Detach(ColliderSlot* s) {
    if (s->member) {
        BodySlot* b = s->attached;
        // A child's index in the compound must equal its index in `members`, since SlotOf maps one
        // to the other. The rebuild restores that after the erase has shifted the later members
        // down.
        std::erase(b->members, s);
        s->member = false;
        RebuildBody(b);
    } else if (s->index != SIZE_MAX) {
        RemoveStandaloneFromWorld(s);
        // The last slot fills the gap: taking index 1 out of five moves the slot at 4 to 1. When
        // the slot is itself the last, it is written onto itself and then popped. The order of
        // standalone_ changes, so callers must not do this while walking the list.
        ColliderSlot* last = standalone_.back();
        standalone_[s->index] = last;
        last->index = s->index;
        standalone_.pop_back();
        s->index = SIZE_MAX;
        s->object.reset();
    }
    s->attached = nullptr;
    // The shape is freed only now that neither a compound nor a world object uses it, and the
    // height samples go after the shape that reads them in place.
    s->shape.reset();
    s->heights.clear();
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->slot_ != nullptr)
        return;
    auto* b = new BodySlot();
    b->rb = rb;
    b->is_body = true;
    b->owner = IdOf(rb->gameObject());
    // The mass of 1 and the empty shape only serve to construct the body; RebuildBody below sets
    // the real ones. Without a motion state, poses are carried over by hand in PushBody and
    // WriteBack.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &b->empty);
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(static_cast<WorldEntry*>(b));
    // Our worlds have no gyroscopic terms: they would turn bodies about frozen axes.
    b->body->setFlags(b->body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    b->body->setSleepingThresholds(0.1f, 0.1f);
    // Must be set before the loop below, because FindBody sees only bodies that have a slot.
    rb->slot_ = b;
    b->index = bodies_.size();
    bodies_.push_back(b);
    // Colliders below that now belong to this body (they may have been static or another,
    // higher body's) move in.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true)) {
        ColliderSlot* s = c->slot_;
        // Skips colliders that are not registered, that already belong here, or that have a nearer
        // body of their own further down.
        if (s == nullptr || s->attached == b || FindBody(c) != b)
            continue;
        Detach(s);
        Attach(s);
    }
    // Also needed when no collider moved in: this is what puts a body without colliders into the
    // world.
    RebuildBody(b);
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    BodySlot* b = rb->slot_;
    if (b == nullptr)
        return;
    if (b->body->isInWorld())
        world_->removeRigidBody(b->body.get());
    // Cleared before the colliders are attached again, so that FindBody passes this body by and
    // finds a higher one or none.
    rb->slot_ = nullptr;
    // The slots are collected first, because Detach and Attach below reorder standalone_ and
    // change member lists.
    std::vector<ColliderSlot*> moved = b->members;
    for (ColliderSlot* s : standalone_) {
        if (s->attached == b)
            moved.push_back(s);
    }
    b->members.clear();
    for (ColliderSlot* s : moved) {
        // Members are cut loose by hand: Detach would rebuild the body that is being removed and
        // put it back into the world.
        if (s->member) {
            s->member = false;
            s->attached = nullptr;
        } else {
            Detach(s);
        }
        Attach(s);
    }
    BodySlot* last = bodies_.back();
    bodies_[b->index] = last;
    last->index = b->index;
    bodies_.pop_back();
    delete b;
}

bool PhysicsWorld::IsSleeping(const Rigidbody* rb) const {
    // Kinematic bodies and bodies without a slot count as awake.
    return rb->slot_ != nullptr && !rb->slot_->kinematic && !rb->slot_->body->isActive();
}

void PhysicsWorld::SetSleeping(Rigidbody* rb, bool sleeping) {
    BodySlot* b = rb->slot_;
    if (b == nullptr || b->kinematic)
        return;
    if (sleeping) {
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
        b->body->setActivationState(ISLAND_SLEEPING);
        // The public velocity and the applied copy are zeroed together; if they differed, the next
        // PushBody would take it for a change by game code and wake the body.
        rb->velocity = b->applied_velocity = Vector3();
        rb->angularVelocity = b->applied_angular_velocity = Vector3();
    } else {
        b->body->activate(true);
    }
}

void PhysicsWorld::AddStandaloneToWorld(ColliderSlot* s) {
    if (s->shape == nullptr)
        return;
    EnsureObject(s);  // a parked collider going back in after a change
    s->object->setCollisionShape(s->shape.get());
    // Must be cleared before PlaceStandalone, which only stores the pose of a parked collider and
    // leaves Bullet's object alone.
    s->parked = false;
    Transform* t = s->collider->transform();
    PlaceStandalone(s, t->TransformPoint(s->collider->center), t->rotation());
    // A collider that does not move starts asleep, so it wakes nothing; PushStandalone makes a
    // solid one active once it moves.
    s->object->forceActivationState(ISLAND_SLEEPING);
    s->radius = s->desc.kind == ShapeDesc::Kind::Sphere
                    ? static_cast<const btSphereShape*>(s->shape.get())->getRadius()
                    : 0.0f;
    s->group = Group(s->layer);
    s->mask = MaskFor(s->layer);
    // The slot's pose, radius and layer bits have just changed, so parked_ is told before the
    // object goes back in.
    parked_.PosesChanged();
    world_->addCollisionObject(s->object.get(), static_cast<int>(Group(s->layer)),
                               static_cast<int>(MaskFor(s->layer)));
}

void PhysicsWorld::RemoveStandaloneFromWorld(ColliderSlot* s) {
    parked_.PosesChanged();
    // A parked collider has no Bullet object, and one without a shape was not added, so there may
    // be nothing to take out.
    if (s->object != nullptr && s->object->getBroadphaseHandle() != nullptr) {
        world_->removeCollisionObject(s->object.get());
    }
}

void PhysicsWorld::PlaceStandalone(ColliderSlot* s, const Vector3& pos, const Quaternion& rot) {
    s->pushed_pos = pos;
    s->pushed_rot = rot;
    // Marks the collider as changed for the coming step, so NearCallback tests its pairs again
    // instead of keeping old contacts.
    s->placed_for = steps_done_;
    if (s->parked) {  // nothing reads it until it is back in Bullet or queried
        s->pose_pending = true;
        return;
    }
    s->pose_pending = false;
    // The offset is in object axes, so it is turned by the rotation before it is added to the
    // collider's centre.
    const btTransform pose = Pose(pos + rot * s->offset, rot);
    s->object->setWorldTransform(pose);
    s->object->setInterpolationWorldTransform(pose);
}

namespace {

// A member collider's pose in its body's frame, walked down the local transforms so that the
// body's own motion never shows up as a change. False when the body is no longer above it.
bool LocalPose(const Collider* c, const Transform* body_t, Vector3& p, Quaternion& q) {
    p = c->center;
    q = Quaternion::identity;
    const Transform* x = c->transform();
    for (; x != nullptr && x != body_t; x = x->parent()) {
        // Goes from the collider upward, applying scale, rotation and position at each level. A
        // centre of (0.5, 0, 0) on a child at (1, 0, 0) with scale 2 becomes (2, 0, 0) in its
        // parent's space.
        p = x->localPosition + x->localRotation * Vector3::Scale(x->localScale, p);
        q = x->localRotation * q;
    }
    if (x == nullptr)
        return false;
    // Bullet's body has no scale, so the body's own world scale is applied last: with a scale of
    // 3, (2, 0, 0) becomes (6, 0, 0).
    p = Vector3::Scale(body_t->lossyScale(), p);
    return true;
}

}  // namespace

void PhysicsWorld::RebuildBody(BodySlot* b) {
    Rigidbody* rb = b->rb;
    btRigidBody* body = b->body.get();
    // The body leaves the world first, since its shape, flags, mass, group and mask may all
    // change; adding it again files it under the new ones.
    if (body->isInWorld())
        world_->removeRigidBody(body);
    Transform* t = rb->transform();
    b->kinematic = rb->isKinematic;
    b->layer = rb->gameObject()->layer;
    b->rebuild = false;

    // The false turns off Bullet's tree over the children. Room is reserved for the members, which
    // are added in list order so that child indices match.
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b->members.size()));
    for (ColliderSlot* m : b->members) {
        const ShapeDesc desc = ShapeBuilder::Describe(m->collider);
        // Only members whose description or scale changed get a new shape; the others go into the
        // new compound with the one they have.
        if (!(desc == m->desc) || !Same(m->collider->transform()->lossyScale(), m->scale)) {
            ShapeBuilder::Build(m);
        }
        Vector3 p;
        Quaternion q;
        LocalPose(m->collider, t, p, q);
        m->pushed_pos = p;
        m->pushed_rot = q;
        compound->addChildShape(Pose(p, q), m->shape.get());
    }
    // The body is pointed at its new shape before the assignment below frees the old compound.
    body->setCollisionShape(b->members.empty() ? static_cast<btCollisionShape*>(&b->empty)
                                               : compound.get());
    b->compound = std::move(compound);

    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b->kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);

    const Vector3 pos = t->position();
    const Quaternion rot = t->rotation();
    body->setWorldTransform(Pose(pos, rot));
    body->setInterpolationWorldTransform(Pose(pos, rot));
    body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    // All stored poses become the current one, so interpolation does not sweep in from an old
    // place and PushBody does not take the pose for a move by game code.
    b->written_pos = b->prev_pos = b->cur_pos = pos;
    b->written_rot = b->prev_rot = b->cur_rot = rot;
    b->shown = false;

    if (b->kinematic) {
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }
    b->mass = -1.0f;  // recomputed below for the new shape
    ApplyBodySettings(b, last_dt_, true);

    // A body without solid colliders gets an empty mask. It pairs with nothing but is still
    // simulated, so it can fall and be pushed by forces.
    const uint32_t mask = b->members.empty() ? 0u : MaskFor(b->layer);
    world_->addRigidBody(body, static_cast<int>(Group(b->layer)), static_cast<int>(mask));
    // A kinematic body is kept from falling asleep, while a dynamic one starts awake and may sleep
    // later.
    if (b->kinematic) {
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->forceActivationState(ACTIVE_TAG);
        body->activate(true);
    }
    // addRigidBody hands every body the world's gravity.
    body->setGravity(rb->useGravity && !b->kinematic ? ToBt(applied_gravity_) : btVector3(0, 0, 0));
}

void PhysicsWorld::ApplyBodySettings(BodySlot* b, float dt, bool force) {
    Rigidbody* rb = b->rb;
    btRigidBody* body = b->body.get();
    // Bullet treats a mass of zero as immovable, so zero and negative masses are raised to a tiny
    // positive one.
    const float mass = std::max(rb->mass, 1e-7f);
    if (force || mass != b->mass) {
        b->mass = mass;
        if (!b->kinematic) {
            btVector3 inertia(0, 0, 0);
            if (b->members.empty()) {
                // Two fifths of the mass times 0.5 squared is a tenth of the mass, so a mass of 5
                // gives 0.5 on each axis.
                inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a ball of radius 0.5
            } else if (b->members.size() == 1 && IsZero(b->members[0]->pushed_pos) &&
                       Same(b->members[0]->pushed_rot, Quaternion::identity)) {
                // A single shape sitting exactly on the body's origin gives its own inertia. The
                // compound works from its bounding box instead: a sphere of mass 1 and radius 1
                // would get about 0.67 rather than 0.4.
                b->members[0]->shape->calculateLocalInertia(mass, inertia);
            } else {
                b->compound->calculateLocalInertia(mass, inertia);
            }
            body->setMassProps(mass, inertia);
            body->updateInertiaTensor();
        }
    }
    // The time step is compared too, because the factor ToBulletDamping gives depends on it.
    if (force || rb->drag != b->drag || rb->angularDrag != b->angular_drag || dt != b->damping_dt) {
        b->drag = rb->drag;
        b->angular_drag = rb->angularDrag;
        b->damping_dt = dt;
        body->setDamping(ToBulletDamping(rb->drag, dt), ToBulletDamping(rb->angularDrag, dt));
    }
    const int use_gravity = rb->useGravity ? 1 : 0;
    if (force || use_gravity != b->use_gravity) {
        b->use_gravity = use_gravity;
        // The flag keeps Bullet from putting the world's gravity back on a body that has it
        // switched off.
        int flags = body->getFlags();
        flags = rb->useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY)
                               : (flags | BT_DISABLE_WORLD_GRAVITY);
        body->setFlags(flags);
        body->setGravity(rb->useGravity && !b->kinematic ? ToBt(applied_gravity_)
                                                         : btVector3(0, 0, 0));
        if (rb->useGravity)
            body->activate(true);
    }
    const int constraints = static_cast<int>(rb->constraints);
    if (force || constraints != b->constraints) {
        b->constraints = constraints;
        // Gives 0 for a frozen axis and 1 for a free one; velocities are multiplied by these
        // factors.
        auto free = [&](RigidbodyConstraints flag) {
            return HasFlags(rb->constraints, flag) ? 0.0f : 1.0f;
        };
        const btVector3 lf(free(RigidbodyConstraints::FreezePositionX),
                           free(RigidbodyConstraints::FreezePositionY),
                           free(RigidbodyConstraints::FreezePositionZ));
        const btVector3 af(free(RigidbodyConstraints::FreezeRotationX),
                           free(RigidbodyConstraints::FreezeRotationY),
                           free(RigidbodyConstraints::FreezeRotationZ));
        body->setLinearFactor(lf);
        body->setAngularFactor(af);
        if (!b->kinematic) {
            // The factors limit what is applied from now on, so speed the body already has along a
            // newly frozen axis is removed here.
            body->setLinearVelocity(body->getLinearVelocity() * lf);
            body->setAngularVelocity(body->getAngularVelocity() * af);
        }
    }
    const int ccd = static_cast<int>(rb->collisionDetectionMode);
    if (force || ccd != b->ccd) {
        b->ccd = ccd;
        float threshold = 0.0f, swept = 0.0f;
        if (rb->collisionDetectionMode != CollisionDetectionMode::Discrete && !b->members.empty()) {
            btVector3 lo, hi;
            b->compound->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 half = (hi - lo) * 0.5f;
            // Sized by the thinnest side, the first to slip through a wall. A compound of 2 by 1
            // by 4 has half sizes 1, 0.5 and 2, so r is 0.5 and both values become 0.25. Discrete
            // bodies keep zero, which turns the sweep off.
            const float r = std::max(half[half.minAxis()], kMinExtent);
            threshold = r * 0.5f;
            swept = r * 0.5f;
        }
        body->setCcdMotionThreshold(threshold);
        body->setCcdSweptSphereRadius(swept);
    }
}

// ---- The step ------------------------------------------------------------------------------

void PhysicsWorld::SyncWorldSettings(float /*dt*/) {
    if (!Same(Physics::gravity, applied_gravity_)) {
        applied_gravity_ = Physics::gravity;
        world_->setGravity(ToBt(applied_gravity_));
        for (BodySlot* b : bodies_) {
            // Bullet's own setGravity passes over sleeping bodies, so each body that uses gravity
            // is given the new value here and woken.
            if (b->rb->useGravity && !b->kinematic) {
                b->body->setGravity(ToBt(applied_gravity_));
                b->body->activate(true);
            }
        }
    }
    const uint64_t revision = LayerCollisionMatrix::revision();
    if (revision != applied_matrix_revision_) {
        applied_matrix_revision_ = revision;
        // Re-adding refilters every pair against the new table.
        for (ColliderSlot* s : standalone_) {
            // Neither call changes standalone_, so walking it here is fine. Parked colliders come
            // back into Bullet as well, with their stored group and mask renewed.
            RemoveStandaloneFromWorld(s);
            AddStandaloneToWorld(s);
        }
        for (BodySlot* b : bodies_)
            RebuildBody(b);
    }
}

// Inlined into the push loop: thousands of parked creatures take the short way every step.
[[gnu::always_inline]] inline void PhysicsWorld::PushStandalone(
    ColliderSlot* s, std::vector<ColliderSlot*>& reattach, bool stepping) {
    Collider* c = s->collider;
    // Becoming or ceasing to be a trigger needs a Detach and Attach, which reorder the list the
    // caller is walking, so the slot is only noted for later.
    if (c->isTrigger != s->trigger) {
        reattach.push_back(s);
        return;
    }
    const bool same_shape = ShapeBuilder::Unchanged(s);
    Vector3 pos, scale;
    Quaternion rot;
    c->transform()->GetWorldPose(c->center, pos, rot, scale);
    const int layer = c->gameObject()->layer;
    if (layer != s->layer || !same_shape || !Same(scale, s->scale)) {
        RemoveStandaloneFromWorld(s);
        s->layer = layer;
        // A change of layer alone keeps the shape. A new shape must be built before
        // AddStandaloneToWorld, which hands it to the object and reads its radius.
        if (!same_shape || !Same(scale, s->scale))
            ShapeBuilder::Build(s);
        AddStandaloneToWorld(s);
        return;
    }
    if (s->shape == nullptr)
        return;
    if (s->parked) {
        // Out of Bullet (a creature that nothing is near, see ParkedColliders): the pose is only
        // kept, for when it goes back in or a query meets it.
        if (!Same(pos, s->pushed_pos) || !Same(rot, s->pushed_rot)) {
            s->pushed_pos = pos;
            s->pushed_rot = rot;
            // Stamped as PlaceStandalone would do it, so that pairs made once the collider is back
            // in Bullet are not taken for unmoved ones.
            s->placed_for = steps_done_;
            s->pose_pending = true;
        }
        return;
    }
    btCollisionObject* obj = s->object.get();
    if (!Same(pos, s->pushed_pos) || !Same(rot, s->pushed_rot)) {
        PlaceStandalone(s, pos, rot);
        // During a step Bullet refreshes the boxes of active objects, and a moved solid collider
        // is made active below. A trigger stays asleep and is skipped there, and outside a step
        // nothing else would do it, so both are refreshed here.
        if (obj->getBroadphaseHandle() != nullptr && (s->trigger || !stepping))
            world_->updateSingleAabb(obj);
        if (!s->trigger) {
            // A solid collider that game code moves acts as a kinematic one: it wakes the
            // sleeping bodies it runs into.
            if (!s->moving) {
                s->moving = true;
                obj->setCollisionFlags(
                    (obj->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                    btCollisionObject::CF_KINEMATIC_OBJECT);
            }
            obj->forceActivationState(ACTIVE_TAG);
        }
    } else if (s->moving && obj->getActivationState() == ACTIVE_TAG) {
        // The first sync that finds the collider at rest puts it back to sleep, so it stops waking
        // its neighbours and Bullet skips its box.
        obj->forceActivationState(ISLAND_SLEEPING);
    }
}

// Brings one body up to date in a fixed order: shapes, settings, pose, velocities, then queued
// forces. A rebuild resets the pose and the settings, so it has to come first. Members that must
// change owner are collected in `reattach`, since moving them now would alter the list being
// walked.
void PhysicsWorld::PushBody(BodySlot* b, float dt, std::vector<ColliderSlot*>& reattach) {
    Rigidbody* rb = b->rb;
    GameObject* go = rb->gameObject();
    Transform* t = go->transform();
    btRigidBody* body = b->body.get();

    bool rebuild = b->rebuild || rb->isKinematic != b->kinematic || go->layer != b->layer;
    bool children_moved = false;
    for (size_t i = 0; i < b->members.size(); ++i) {
        ColliderSlot* m = b->members[i];
        Collider* c = m->collider;
        if (c->isTrigger) {
            reattach.push_back(m);
            continue;
        }
        const ShapeDesc desc = ShapeBuilder::Describe(c);
        // A changed shape or scale calls for a full rebuild, which works out every member's pose
        // again, so the rest of this round can be skipped.
        if (!(desc == m->desc) || !Same(c->transform()->lossyScale(), m->scale)) {
            rebuild = true;
            continue;
        }
        Vector3 p;
        Quaternion q;
        if (!LocalPose(c, t, p, q)) {
            reattach.push_back(m);  // moved out from under this body
            continue;
        }
        if (!Same(p, m->pushed_pos) || !Same(q, m->pushed_rot)) {
            m->pushed_pos = p;
            m->pushed_rot = q;
            if (!rebuild) {
                // The false puts off recalculating the compound's bounds, which is done once after
                // the loop however many children moved.
                b->compound->updateChildTransform(static_cast<int>(i), Pose(p, q), false);
                children_moved = true;
            }
        }
    }
    if (rebuild) {
        RebuildBody(b);
    } else if (children_moved) {
        b->compound->recalculateLocalAabb();
        if (body->getBroadphaseHandle() != nullptr)
            world_->updateSingleAabb(body);
    }
    ApplyBodySettings(b, dt, false);

    const Vector3 pos = t->position();
    const Quaternion rot = t->rotation();
    // Compared with what was read back after the last write, so only a move by game code gets
    // through and results of the simulation are not pushed back in.
    if (!Same(pos, b->written_pos) || !Same(rot, b->written_rot)) {
        const btTransform pose = Pose(pos, rot);
        body->setWorldTransform(pose);
        // A kinematic body keeps its old interpolation pose, because Bullet takes its velocity
        // from the difference between the two poses. That velocity is how it pushes what it hits.
        if (!b->kinematic) {
            // A dynamic body that game code placed starts the step from there, velocity kept.
            body->setInterpolationWorldTransform(pose);
            body->activate(true);
            b->prev_pos = b->cur_pos = pos;
            b->prev_rot = b->cur_rot = rot;
        }
        b->written_pos = pos;
        b->written_rot = rot;
        if (body->getBroadphaseHandle() != nullptr)
            world_->updateSingleAabb(body);
    }
    if (b->kinematic)
        return;

    const btVector3 lf = body->getLinearFactor();
    const btVector3 af = body->getAngularFactor();
    bool wake = false;
    // Velocity is set only when game code changed it; otherwise Bullet's own value stands, with
    // impulses already added since the last step.
    if (!Same(rb->velocity, b->applied_velocity)) {
        body->setLinearVelocity(ToBt(rb->velocity) * lf);
        wake = true;
    }
    if (!Same(rb->angularVelocity, b->applied_angular_velocity)) {
        body->setAngularVelocity(ToBt(rb->angularVelocity) * af);
        wake = true;
    }
    // Bullet applies the linear and angular factors to forces, torques and impulses itself.
    // Velocities set directly do not get them, which is why those lines multiply by lf and af.
    if (!IsZero(rb->force_))
        body->applyCentralForce(ToBt(rb->force_));
    if (!IsZero(rb->torque_))
        body->applyTorque(ToBt(rb->torque_));
    if (!IsZero(rb->impulse_))
        body->applyCentralImpulse(ToBt(rb->impulse_));
    if (!IsZero(rb->torque_impulse_))
        body->applyTorqueImpulse(ToBt(rb->torque_impulse_));
    // Added to the body's current velocity, so it comes on top of a velocity assigned above and of
    // the impulses just applied.
    if (!IsZero(rb->velocity_change_)) {
        body->setLinearVelocity(body->getLinearVelocity() + ToBt(rb->velocity_change_) * lf);
    }
    if (!IsZero(rb->angular_velocity_change_)) {
        body->setAngularVelocity(body->getAngularVelocity() +
                                 ToBt(rb->angular_velocity_change_) * af);
    }
    // Each queued amount is cleared once handed over, so a second sync before the step does not
    // apply it twice.
    for (Vector3* v : {&rb->force_, &rb->torque_, &rb->impulse_, &rb->torque_impulse_,
                       &rb->velocity_change_, &rb->angular_velocity_change_}) {
        if (!IsZero(*v))
            wake = true;
        *v = Vector3();
    }
    if (wake)
        body->activate(true);
    // Records the public value, not the body's, which impulses may have changed; comparing like
    // with like keeps the next sync from undoing them.
    b->applied_velocity = rb->velocity;
    b->applied_angular_velocity = rb->angularVelocity;
    // Taken after the changes by game code and before the simulation, so it holds the speed from
    // before any collision response of this step.
    b->pre_step_velocity = FromBt(body->getLinearVelocity());
}

void PhysicsWorld::SyncTransforms() {
    // Brings Bullet's poses up to date outside a step, without running the parking pass.
    SyncTransforms(false);
}

void PhysicsWorld::SyncTransforms(bool stepping) {
    std::vector<ColliderSlot*> reattach;
    for (size_t i = 0; i < bodies_.size(); ++i)
        PushBody(bodies_[i], last_dt_, reattach);
    // Thousands of creatures, each slot, collider, object and transform elsewhere on the heap:
    // the loads of the next few are started while this one is pushed.
    constexpr size_t kAhead = 8;
    // The count holds for the whole loop, because PushStandalone does not add or remove slots;
    // those that must move wait in `reattach`.
    const size_t count = standalone_.size();
    if (stepping)
        parked_.BeginNotes(count);
    for (size_t i = 0; i < count; ++i) {
        // Each stage needs a pointer that the one before has loaded. At i = 0 the slot at 24 is
        // fetched, the collider of slot 16 and the transform of slot 8, so every slot passes
        // through all three stages before its turn.
        if (i + 3 * kAhead < count) {
            const char* slot = reinterpret_cast<const char*>(standalone_[i + 3 * kAhead]);
            __builtin_prefetch(slot);
            __builtin_prefetch(slot + 64);  // what a parked sphere's push reads
        }
        if (i + 2 * kAhead < count) {
            const Collider* ahead = standalone_[i + 2 * kAhead]->collider;
            __builtin_prefetch(ahead);
            __builtin_prefetch(&ahead->isTrigger);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead) + sizeof(Collider));
        }
        if (i + kAhead < count) {
            const Collider* ahead = standalone_[i + kAhead]->collider;
            __builtin_prefetch(&ahead->transform()->localPosition);
            __builtin_prefetch(&ahead->transform()->localScale);
            __builtin_prefetch(&ahead->gameObject()->layer);
        }
        ColliderSlot* s = standalone_[i];
        PushStandalone(s, reattach, stepping);
        if (stepping)
            parked_.Note(i, s);
    }
    // Colliders that became or stopped being triggers, or left their body, move house.
    for (ColliderSlot* s : reattach) {
        Detach(s);
        Attach(s);
    }
    parked_.PosesChanged();
    if (stepping) {
        // Detach and Attach may have reordered or resized standalone_, and the notes are kept by
        // index, so they are taken again from the start.
        if (!reattach.empty()) {
            parked_.BeginNotes(standalone_.size());
            for (size_t i = 0; i < standalone_.size(); ++i)
                parked_.Note(i, standalone_[i]);
        }
        // Runs last, when bodies and standalone colliders are at their poses for this step and the
        // notes match the list.
        parked_.Update(*world_, standalone_, bodies_, last_dt_, steps_done_);
    }
}

void PhysicsWorld::Step(float dt) {
    last_dt_ = dt;
    // Comes before the transforms, because the rebuilds and re-adds it causes must use the new
    // gravity and layer table.
    SyncWorldSettings(dt);
    // A step of no time leaves Bullet's bounds as they are.
    SyncTransforms(!btFuzzyZero(dt));
    // With zero substeps Bullet advances once by exactly dt and returns 1, or returns 0 for a dt
    // of about zero. The count must not rise then, or pairs placed for this step would be taken
    // for unmoved in the next.
    if (world_->stepSimulation(dt, 0, dt) > 0)  // a step of no time tests no pair
        ++steps_done_;
    pairs_->Trim();
    // Poses and velocities are written back before the events go out, so handlers read the state
    // after the step.
    WriteBack();
    contacts_.Gather(*dispatcher_);
    contacts_.DeliverStepEvents();
}

void PhysicsWorld::WriteBack() {
    for (BodySlot* b : bodies_) {
        Rigidbody* rb = b->rb;
        btRigidBody* body = b->body.get();
        // Both copies get the same value, so the next PushBody sees a difference only if game code
        // assigns a new velocity. Kinematic bodies also report the velocity Bullet worked out for
        // them.
        rb->velocity = b->applied_velocity = FromBt(body->getLinearVelocity());
        rb->angularVelocity = b->applied_angular_velocity = FromBt(body->getAngularVelocity());
        if (b->kinematic)
            continue;
        btTransform& pose = body->getWorldTransform();
        const Vector3 pos = FromBt(pose.getOrigin());
        Quaternion rot = FromBt(pose.getRotation());
        if (HasFlags(rb->constraints, RigidbodyConstraints::FreezeRotation)) {
            // Keep the rotation bit for bit instead of a matrix round trip a step.
            rot = b->cur_rot;
            pose.setRotation(ToBt(rot));
        }
        // Shifted even when the body has not moved: once it comes to rest both poses become equal
        // and the interpolated one stands still.
        b->prev_pos = b->cur_pos;
        b->prev_rot = b->cur_rot;
        if (Same(pos, b->cur_pos) && Same(rot, b->cur_rot))
            continue;
        b->cur_pos = pos;
        b->cur_rot = rot;
        Transform* t = rb->transform();
        t->SetPositionAndRotation(pos, rot);
        // Read back rather than copied from pos, because passing through a parent's transform can
        // change the last bits, and Same compares exactly.
        b->written_pos = t->position();
        b->written_rot = t->rotation();
    }
}

// ---- Interpolation -------------------------------------------------------------------------

void PhysicsWorld::ShowInterpolated() {
    const float step = Time::fixedDeltaTime;
    if (!(step > 0.0f))
        return;
    // How far the frame lies past the last step, as a share of a step: a time of 1.015 with the
    // last step at 1.00 and steps of 0.02 gives 0.75. The subtraction is done in double, so a long
    // running time costs little precision.
    const float alpha = std::clamp(
        static_cast<float>((Time::timeAsDouble - static_cast<double>(Time::fixedTime)) / step),
        0.0f, 1.0f);
    for (BodySlot* b : bodies_) {
        Rigidbody* rb = b->rb;
        if (b->kinematic || rb->interpolation != RigidbodyInterpolation::Interpolate)
            continue;
        Transform* t = rb->transform();
        // A transform that no longer matches the last write was moved by game code; it is left
        // alone so that the next sync can pick the move up.
        if (!Same(t->position(), b->written_pos) || !Same(t->rotation(), b->written_rot))
            continue;
        t->SetPositionAndRotation(Vector3::LerpUnclamped(b->prev_pos, b->cur_pos, alpha),
                                  Quaternion::Slerp(b->prev_rot, b->cur_rot, alpha));
        // The shown pose is stored apart from written_pos. RestoreStepPoses must take it back
        // before the next sync, or PushBody would treat it as a move by game code.
        b->shown_pos = t->position();
        b->shown_rot = t->rotation();
        b->shown = true;
    }
}

void PhysicsWorld::RestoreStepPoses() {
    for (BodySlot* b : bodies_) {
        if (!b->shown)
            continue;
        // Cleared before the check below, so a pose that game code has overridden is not
        // considered again next frame.
        b->shown = false;
        Transform* t = b->rb->transform();
        // Moved by game code after it was shown: that move wins.
        if (!Same(t->position(), b->shown_pos) || !Same(t->rotation(), b->shown_rot))
            continue;
        // Returns to the newest step pose, not the blended one, and refreshes the written copy so
        // that the next PushBody finds nothing changed.
        t->SetPositionAndRotation(b->cur_pos, b->cur_rot);
        b->written_pos = t->position();
        b->written_rot = t->rotation();
    }
}

void PhysicsWorld::SceneUnloaded() {
    // Drops the recorded contacts only; slots and bodies go when their components unregister.
    contacts_.Clear();
}

// ---- Queries -------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float max_distance,
                           int layer_mask, RaycastHit* closest, std::vector<RaycastHit>* all) {
    // Sees the poses last pushed; nothing is synced here, so moves made since then count only
    // after a call to SyncTransforms.
    return PhysicsQueries::Raycast(*world_, parked_, standalone_, origin, direction, max_distance,
                                   layer_mask, closest, all);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   int layer_mask) {
    return PhysicsQueries::OverlapSphere(*world_, parked_, standalone_, center, radius, layer_mask);
}

}  // namespace engine::physics_detail
