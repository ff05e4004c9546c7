/*
 * Casts rays and tests spheres against two sets of colliders: those Bullet holds in its world, and
 * the standalone ones parked out of it. Both queries run Bullet's world test first, then ask
 * ParkedColliders for candidates near the ray or sphere and run Bullet's single-object test on
 * each, feeding the same callback. The callbacks turn Bullet objects and child indices back into
 * collider slots and filter them by layer and trigger setting. What they gather is then put into
 * an order that does not depend on how Bullet walked its tree.
 */
#include "engine/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeBuilder.h"

namespace engine::physics_detail {

namespace {

// Gathers ray hits in one of two modes: the nearest one in `best`, or every accepted one in
// `hits`. The same instance serves the world test and the parked candidates, so the nearest
// fraction found so far carries over from one to the next.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    int layer_mask = 0;
    bool collect_all = false;
    struct Hit {
        ColliderSlot* slot;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;
    Hit best{nullptr, 1.0f, btVector3(0, 0, 0)};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        WorldEntry* e = EntryOf(object);
        if (e == nullptr)
            return false;
        // A body's members can sit on different layers, and which child is hit is not known yet,
        // so any body with colliders passes here and addSingleResult checks the member itself.
        if (e->is_body)
            return !static_cast<BodySlot*>(e)->members.empty();
        return QueryAccepts(static_cast<ColliderSlot*>(e), layer_mask);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        // For a compound, Bullet reports the child's index in m_triangleIndex. Without shape info
        // the index is -1, which SlotOf still resolves for a standalone collider or a body of one
        // collider.
        const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderSlot* s = SlotOf(r.m_collisionObject, child);
        if (s == nullptr || !QueryAccepts(s, layer_mask))
            return m_closestHitFraction;
        btVector3 normal = normal_in_world ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() *
                                                 r.m_hitNormalLocal;
        // Leaving m_closestHitFraction alone keeps the ray at full length, so colliders behind
        // this hit are still reported.
        if (collect_all) {
            hits.push_back({s, r.m_hitFraction, normal});
            return m_closestHitFraction;
        }
        // Lowering m_closestHitFraction lets Bullet skip whatever lies farther away. The null
        // check lets a first hit at fraction 1, the very end of the ray, count as well.
        if (r.m_hitFraction < best.fraction || best.slot == nullptr) {
            best = {s, r.m_hitFraction, normal};
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;
    }
};

RaycastHit MakeHit(const Vector3& origin, const Vector3& dir, float length, ColliderSlot* s,
                   float fraction, const btVector3& normal) {
    RaycastHit hit;
    hit.collider = s->collider;
    // The fraction refers to the shortened ray, so `length` must be the one the ray was cast with:
    // fraction 0.25 of a 40 unit ray is a distance of 10.
    hit.distance = fraction * length;
    hit.point = origin + dir * hit.distance;
    // A normal too short to normalize is reported as straight up, so callers get a unit vector.
    hit.normal = FromBt(normal.fuzzyZero() ? btVector3(0, 1, 0) : normal.normalized());
    return hit;
}

}  // namespace

bool PhysicsQueries::Raycast(btCollisionWorld& world, ParkedColliders& parked,
                             const std::vector<ColliderSlot*>& standalone, const Vector3& origin,
                             const Vector3& direction, float max_distance, int layer_mask,
                             RaycastHit* closest, std::vector<RaycastHit>* all) {
    const float dir_length = direction.magnitude();
    // Written as a negated comparison so that a NaN length is turned away along with a zero one.
    if (!(dir_length > 1e-12f) || !std::isfinite(dir_length))
        return false;
    const Vector3 dir = direction / dir_length;
    float length = std::min(max_distance, Physics::kMaxRayDistance);
    if (!(length > 0.0f))
        return false;
    // Never cast past the world's bounds: the hit distance comes from a fraction of the ray,
    // so a needlessly long ray costs precision.
    btVector3 lo, hi;
    world.getBroadphase()->getBroadphaseAabb(lo, hi);
    if (btVector3 plo, phi; parked.Bounds(standalone, plo, phi)) {
        lo.setMin(plo);
        hi.setMax(phi);
    }
    const btVector3 o = ToBt(origin);
    // The farthest the bounds reach from the origin on each axis. With x bounds of -10 to 30 and
    // an origin at x = 5 this is max(15, 25) = 25. The length of that vector is at least the
    // distance to any point in the bounds, and one unit is added as slack.
    btVector3 far((std::max)(std::abs(o.x() - lo.x()), std::abs(o.x() - hi.x())),
                  (std::max)(std::abs(o.y() - lo.y()), std::abs(o.y() - hi.y())),
                  (std::max)(std::abs(o.z() - lo.z()), std::abs(o.z() - hi.z())));
    length = std::min(length, far.length() + 1.0f);

    RayCallback cb;
    cb.layer_mask = layer_mask;
    cb.collect_all = all != nullptr;
    const btVector3 from = o;
    const btVector3 to = ToBt(origin + dir * length);
    world.rayTest(from, to, cb);
    // Kept between calls, one per thread, so a query does not have to allocate its candidate list
    // anew.
    static thread_local std::vector<ColliderSlot*> candidates;
    parked.CandidatesAlong(standalone, from, to, candidates);
    const btTransform from_pose(btQuaternion::getIdentity(), from);
    const btTransform to_pose(btQuaternion::getIdentity(), to);
    for (ColliderSlot* s : candidates) {
        if (!QueryAccepts(s, layer_mask))
            continue;
        // A parked collider may have no Bullet object or one with an old pose; EnsureObject makes
        // it, or brings its pose up to date, before the test reads it.
        btCollisionObject* obj = EnsureObject(s);
        btCollisionWorld::rayTestSingle(from_pose, to_pose, obj, obj->getCollisionShape(),
                                        obj->getWorldTransform(), cb);
    }
    if (all != nullptr) {
        // One hit per collider, its nearest, nearest first.
        std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& x, const auto& y) {
            // Equal fractions fall back to the serial, so ties come out in creation order.
            return x.fraction != y.fraction ? x.fraction < y.fraction
                                            : x.slot->collider->serial_ < y.slot->collider->serial_;
        });
        // The hits are sorted by now, so the first one met for a slot is its nearest and later
        // ones are dropped.
        std::vector<ColliderSlot*> seen;
        for (const auto& h : cb.hits) {
            if (std::find(seen.begin(), seen.end(), h.slot) != seen.end())
                continue;
            seen.push_back(h.slot);
            all->push_back(MakeHit(origin, dir, length, h.slot, h.fraction, h.normal));
        }
        return !all->empty();
    }
    if (cb.best.slot == nullptr)
        return false;
    if (closest != nullptr) {
        *closest = MakeHit(origin, dir, length, cb.best.slot, cb.best.fraction, cb.best.normal);
    }
    return true;
}

std::vector<Collider*> PhysicsQueries::OverlapSphere(btCollisionWorld& world,
                                                     ParkedColliders& parked,
                                                     const std::vector<ColliderSlot*>& standalone,
                                                     const Vector3& center, float radius,
                                                     int layer_mask) {
    // A radius of zero, or a negative one, is raised to kMinExtent, so the probe keeps some size.
    btSphereShape sphere(std::max(radius, kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(Pose(center, Quaternion::identity));

    struct Callback final : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        int layer_mask = 0;
        std::vector<ColliderSlot*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            WorldEntry* e = EntryOf(object);
            if (e == nullptr)
                return false;
            if (e->is_body)
                return !static_cast<BodySlot*>(e)->members.empty();
            return QueryAccepts(static_cast<ColliderSlot*>(e), layer_mask);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int index0, const btCollisionObjectWrapper* w1, int,
                                 int index1) override {
            // Bullet can report points where the shapes are still slightly apart; a positive
            // distance is such a gap and does not count as touching.
            if (cp.getDistance() > 0.0f)
                return 0;
            // Bullet may hand over the two objects in either order, so the probe is recognized by
            // address and the child index is taken from the other side.
            const bool probe_first = w0->getCollisionObject() == probe;
            const btCollisionObject* object =
                probe_first ? w1->getCollisionObject() : w0->getCollisionObject();
            ColliderSlot* s = SlotOf(object, probe_first ? index1 : index0);
            if (s != nullptr && QueryAccepts(s, layer_mask) &&
                std::find(found.begin(), found.end(), s) == found.end()) {
                found.push_back(s);
            }
            return 0;
        }
    } cb;
    cb.probe = &probe;
    cb.layer_mask = layer_mask;
    world.contactTest(&probe, cb);
    static thread_local std::vector<ColliderSlot*> candidates;
    // The candidate box must use the same raised radius as the probe, or a tiny sphere could miss
    // parked colliders it touches.
    const float r = std::max(radius, kMinExtent);
    parked.CandidatesIn(standalone, ToBt(center) - btVector3(r, r, r),
                        ToBt(center) + btVector3(r, r, r), candidates);
    for (ColliderSlot* s : candidates) {
        if (!QueryAccepts(s, layer_mask))
            continue;
        world.contactPairTest(&probe, EnsureObject(s), cb);
    }
    std::sort(cb.found.begin(), cb.found.end(), [](const ColliderSlot* x, const ColliderSlot* y) {
        return x->collider->serial_ < y->collider->serial_;
    });
    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (ColliderSlot* s : cb.found)
        out.push_back(s->collider);
    return out;
}

}  // namespace engine::physics_detail
