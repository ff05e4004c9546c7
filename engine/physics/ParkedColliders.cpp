#include "engine/physics/ParkedColliders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/LayerCollisionMatrix.h"

namespace engine::physics_detail {
namespace {

// Watchers are binned by the cells (kCell units square, in x and z) they may reach; parked
// colliders for queries by the cell of their centre (kQueryCell). Cells hash into kBuckets.
constexpr float kCell = 8.0f;
constexpr float kQueryCell = 8.0f;
constexpr uint32_t kBuckets = 4096;
// A bit for each of this many cell hashes tells the cells that some watcher reaches (8 times as
// many as buckets, so that few far cells share a bit with a watched one).
constexpr uint32_t kCellBits = 32768;
// Candidates for queries are found generously; Bullet's own test decides.
constexpr float kSlack = 1e-2f;
// Cells a watcher goes into reach this much farther than any sphere could meet it.
constexpr float kReachMargin = 0.25f;
// A watcher reaching more cells than this is checked by everyone instead.
constexpr int64_t kMaxWatcherCells = 1024;

// floor(v / cell) as an integer, without the float floor (every sphere takes two a step).
int32_t CellOf(float v, float cell) {
    const float f = v / cell;
    const int32_t toward_zero = static_cast<int32_t>(f);
    return f < static_cast<float>(toward_zero) && toward_zero != INT32_MIN ? toward_zero - 1
                                                                           : toward_zero;
}

uint32_t CellHash(int32_t cx, int32_t cz) {
    return static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u;
}

uint32_t Bucket(int32_t cx, int32_t cz) {
    return CellHash(cx, cz) & (kBuckets - 1);
}

uint32_t GroupOf(int layer) {
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

bool Overlap(const btVector3& alo, const btVector3& ahi, const btVector3& blo, const btVector3& bhi,
             float gap) {
    return alo.x() - gap <= bhi.x() && ahi.x() + gap >= blo.x() && alo.y() - gap <= bhi.y() &&
           ahi.y() + gap >= blo.y() && alo.z() - gap <= bhi.z() && ahi.z() + gap >= blo.z();
}

float RadiusOf(const ColliderSlot* s) {
    return s->radius;
}

// A sphere's centre is where it was pushed (its shape has no offset).
btVector3 CentreOf(const ColliderSlot* s) {
    return ToBt(s->pushed_pos);
}

void SphereBounds(const ColliderSlot* s, btVector3& lo, btVector3& hi) {
    const btVector3 c = CentreOf(s);
    const float r = RadiusOf(s);
    lo = c - btVector3(r, r, r);
    hi = c + btVector3(r, r, r);
}

// Counting sort of (bucket, item) pairs into per-bucket runs: bucket b's items are
// items[start[b]] up to items[start[b + 1]], in the pairs' order. Counts go one place further up
// so that the filling cursors end as the starts (start has one spare entry at the end).
void SortIntoBuckets(const std::vector<std::pair<uint32_t, uint32_t>>& pairs,
                     std::vector<uint32_t>& start, std::vector<uint32_t>& items) {
    start.assign(kBuckets + 2, 0);
    for (const auto& [bucket, item] : pairs)
        ++start[bucket + 2];
    for (uint32_t b = 2; b <= kBuckets; ++b)
        start[b] += start[b - 1];
    items.resize(pairs.size());
    for (const auto& [bucket, item] : pairs)
        items[start[bucket + 1]++] = item;
}

}  // namespace

void ParkedColliders::Update(btCollisionWorld& world, const std::vector<ColliderSlot*>& standalone,
                             const std::vector<BodySlot*>& bodies, float dt, uint64_t steps_done) {
    watchers_.clear();
    for (const uint32_t i : noted_watchers_) {
        const ColliderSlot* s = standalone[i];
        Watcher w;
        s->shape->getAabb(s->object->getWorldTransform(), w.lo, w.hi);
        w.group = GroupOf(s->layer);
        w.mask = LayerCollisionMatrix::Mask(s->layer);
        w.owner = s->owner;
        watchers_.push_back(w);
    }
    for (const BodySlot* b : bodies) {
        const btRigidBody* body = b->body.get();
        if (b->kinematic || b->members.empty() || body->getBroadphaseHandle() == nullptr)
            continue;
        Watcher w;
        body->getCollisionShape()->getAabb(body->getWorldTransform(), w.lo, w.hi);
        // Where the body may get to during the step.
        const float reach = body->getLinearVelocity().length() * std::max(dt, 0.0f);
        w.lo -= btVector3(reach, reach, reach);
        w.hi += btVector3(reach, reach, reach);
        w.group = GroupOf(b->layer);
        w.mask = LayerCollisionMatrix::Mask(b->layer);
        w.owner = b->owner;
        watchers_.push_back(w);
    }

    // Each watcher goes into every cell from which the centre of one of this step's spheres
    // could be within kKeep (with a margin for rounding).
    static thread_local std::vector<std::pair<uint32_t, uint32_t>> pairs;
    static thread_local std::vector<uint32_t> everywhere;
    pairs.clear();
    everywhere.clear();
    watched_cells_.assign(kCellBits / 64, 0);
    const float reach = kKeep + noted_max_radius_ + kReachMargin;
    for (uint32_t i = 0; i < watchers_.size(); ++i) {
        const Watcher& w = watchers_[i];
        const int32_t x0 = CellOf(w.lo.x() - reach, kCell), x1 = CellOf(w.hi.x() + reach, kCell);
        const int32_t z0 = CellOf(w.lo.z() - reach, kCell), z1 = CellOf(w.hi.z() + reach, kCell);
        const int64_t cells =
            (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(z1) - z0 + 1);
        if (cells > kMaxWatcherCells) {
            everywhere.push_back(i);
            continue;
        }
        for (int32_t cx = x0; cx <= x1; ++cx) {
            for (int32_t cz = z0; cz <= z1; ++cz) {
                const uint32_t hash = CellHash(cx, cz);
                pairs.emplace_back(hash & (kBuckets - 1), i);
                watched_cells_[hash % kCellBits / 64] |= uint64_t{1} << (hash % 64);
            }
        }
    }
    SortIntoBuckets(pairs, bucket_start_, cell_items_);
    // The watchers themselves in cell order, so that a sphere reads its cell's run straight.
    cell_watchers_.resize(cell_items_.size());
    for (size_t k = 0; k < cell_items_.size(); ++k)
        cell_watchers_[k] = watchers_[cell_items_[k]];

    parked_count_ = 0;
    const bool all_look = !everywhere.empty();
    const size_t count = standalone.size();
    for (size_t i = 0; i < count; ++i) {
        const Noted& n = notes_[i];
        if (!n.eligible) {
            if (n.parked)  // no longer a movable sphere (its shape changed): back in Bullet
                actions_.push_back({static_cast<uint32_t>(i), Action::BackAsIs});
            continue;
        }
        // A parked sphere only asks whether a watcher is near, one in Bullet whether any is
        // still within kKeep: the first one found settles it. Most of a crowd is in cells no
        // watcher reaches, which one bit tells.
        bool near = false, keep = false;
        const uint32_t hash = CellHash(CellOf(n.pos.x, kCell), CellOf(n.pos.z, kCell));
        if (all_look || (watched_cells_[hash % kCellBits / 64] >> (hash % 64) & 1) != 0) {
            const uint32_t bucket = hash & (kBuckets - 1);
            const btVector3 centre = ToBt(n.pos);
            const btVector3 extent(n.radius, n.radius, n.radius);
            const btVector3 lo = centre - extent, hi = centre + extent;
            const uint32_t group = n.group;
            const uint32_t mask = n.mask;
            bool settled = false;
            auto consider = [&](const Watcher& w) {
                if ((w.group & mask) == 0 || (group & w.mask) == 0 || w.owner == n.owner)
                    return;
                if (!Overlap(lo, hi, w.lo, w.hi, kKeep))
                    return;
                keep = true;
                if (Overlap(lo, hi, w.lo, w.hi, kNear))
                    near = true;
                settled = n.parked ? near : keep;
            };
            const Watcher* run = cell_watchers_.data();
            for (uint32_t k = bucket_start_[bucket]; k < bucket_start_[bucket + 1] && !settled;
                 ++k) {
                consider(run[k]);
            }
            for (size_t k = 0; k < everywhere.size() && !settled; ++k)
                consider(watchers_[everywhere[k]]);
        }

        if (n.parked && near) {
            actions_.push_back({static_cast<uint32_t>(i), Action::BackNear});
            continue;
        }
        if (!n.parked && !keep) {
            actions_.push_back({static_cast<uint32_t>(i), Action::Leave});
            if (btBroadphaseProxy* proxy = standalone[i]->object->getBroadphaseHandle())
                leaving_proxies_.push_back(proxy);
            ++parked_count_;
        } else if (n.parked) {
            ++parked_count_;
        }
    }

    // Bullet drops a leaving proxy's pairs by walking the whole pair cache. When a crowd has
    // just been placed (every sphere in Bullet with its pairs) most of it leaves at once, so the
    // pairs of all those leaving go in one walk first, and each proxy's own walk then finds a
    // small cache.
    if (leaving_proxies_.size() >= kOneWalkFrom) {
        std::sort(leaving_proxies_.begin(), leaving_proxies_.end());
        struct DropPairs final : btOverlapCallback {
            const std::vector<btBroadphaseProxy*>* leaving = nullptr;
            bool processOverlap(btBroadphasePair& pair) override {
                return std::binary_search(leaving->begin(), leaving->end(), pair.m_pProxy0) ||
                       std::binary_search(leaving->begin(), leaving->end(), pair.m_pProxy1);
            }
        } drop;
        drop.leaving = &leaving_proxies_;
        world.getBroadphase()->getOverlappingPairCache()->processAllOverlappingPairs(
            &drop, world.getDispatcher());
    }
    leaving_proxies_.clear();

    // In and out of Bullet in the colliders' order, as they were decided.
    for (const auto& [index, action] : actions_) {
        ColliderSlot* s = standalone[index];
        notes_[index].parked = action == Action::Leave;
        if (action == Action::Leave) {
            s->parked = true;
            // Destroying the proxy drops its pairs and their contact algorithms in one walk
            // (Bullet's own removal would walk the pair cache twice); the world then only forgets
            // the object.
            btCollisionObject* obj = s->object.get();
            if (btBroadphaseProxy* proxy = obj->getBroadphaseHandle()) {
                world.getBroadphase()->destroyProxy(proxy, world.getDispatcher());
                obj->setBroadphaseHandle(nullptr);
            }
            world.removeCollisionObject(obj);
            s->object.reset();
            s->pose_pending = false;
        } else {
            const Noted& n = notes_[index];
            btCollisionObject* obj = EnsureObject(s);
            s->parked = false;
            // As if it had stayed: moved for this step, it is awake and wakes what it touches.
            obj->forceActivationState(s->placed_for == steps_done ? ACTIVE_TAG : ISLAND_SLEEPING);
            const uint32_t group = action == Action::BackNear ? n.group : s->group;
            const uint32_t mask = action == Action::BackNear ? n.mask : s->mask;
            world.addCollisionObject(obj, static_cast<int>(group), static_cast<int>(mask));
        }
        query_grid_valid_ = false;
    }
    actions_.clear();
    notes_current_ = true;
}

void ParkedColliders::BuildQueryGrid(const std::vector<ColliderSlot*>& standalone) {
    query_grid_valid_ = true;
    parked_.clear();
    parked_max_radius_ = 0.0f;
    static thread_local std::vector<std::pair<uint32_t, uint32_t>> pairs;
    pairs.clear();
    auto add = [&](ColliderSlot* s, const Vector3& centre, float radius) {
        const btVector3 c = ToBt(centre);
        const btVector3 lo = c - btVector3(radius, radius, radius);
        const btVector3 hi = c + btVector3(radius, radius, radius);
        if (parked_.empty()) {
            parked_lo_ = lo;
            parked_hi_ = hi;
        } else {
            parked_lo_.setMin(lo);
            parked_hi_.setMax(hi);
        }
        parked_max_radius_ = std::max(parked_max_radius_, radius);
        pairs.emplace_back(Bucket(CellOf(c.x(), kQueryCell), CellOf(c.z(), kQueryCell)),
                           static_cast<uint32_t>(parked_.size()));
        parked_.push_back(s);
    };
    if (notes_current_ && notes_.size() == standalone.size()) {
        // The crowd's flat notes, rather than a walk over thousands of slots.
        for (size_t i = 0; i < standalone.size(); ++i) {
            if (notes_[i].parked)
                add(standalone[i], notes_[i].pos, notes_[i].radius);
        }
    } else {
        for (ColliderSlot* s : standalone) {
            if (s->parked)
                add(s, s->pushed_pos, RadiusOf(s));
        }
    }
    SortIntoBuckets(pairs, query_start_, query_items_);
}

bool ParkedColliders::Bounds(const std::vector<ColliderSlot*>& standalone, btVector3& lo,
                             btVector3& hi) {
    if (!query_grid_valid_)
        BuildQueryGrid(standalone);
    if (parked_.empty())
        return false;
    lo = parked_lo_;
    hi = parked_hi_;
    return true;
}

void ParkedColliders::CandidatesIn(const std::vector<ColliderSlot*>& standalone,
                                   const btVector3& box_lo, const btVector3& box_hi,
                                   std::vector<ColliderSlot*>& out) {
    out.clear();
    if (!query_grid_valid_)
        BuildQueryGrid(standalone);
    if (parked_.empty() || !Overlap(box_lo, box_hi, parked_lo_, parked_hi_, kSlack))
        return;
    btVector3 lo = box_lo, hi = box_hi;
    lo.setMax(parked_lo_);
    hi.setMin(parked_hi_);
    const float r = parked_max_radius_ + kSlack;
    const int32_t x0 = CellOf(lo.x() - r, kQueryCell), x1 = CellOf(hi.x() + r, kQueryCell);
    const int32_t z0 = CellOf(lo.z() - r, kQueryCell), z1 = CellOf(hi.z() + r, kQueryCell);
    const int64_t cells = (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(z1) - z0 + 1);
    auto take = [&](ColliderSlot* s) {
        btVector3 slo, shi;
        SphereBounds(s, slo, shi);
        if (Overlap(slo, shi, box_lo, box_hi, kSlack))
            out.push_back(s);
    };
    if (cells >= static_cast<int64_t>(parked_.size())) {
        for (ColliderSlot* s : parked_)
            take(s);
    } else {
        for (int32_t cx = x0; cx <= x1; ++cx) {
            for (int32_t cz = z0; cz <= z1; ++cz) {
                const uint32_t b = Bucket(cx, cz);
                for (uint32_t k = query_start_[b]; k < query_start_[b + 1]; ++k)
                    take(parked_[query_items_[k]]);
            }
        }
        // Cells may share a bucket: each collider once.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    std::sort(out.begin(), out.end(), [](const ColliderSlot* a, const ColliderSlot* b) {
        return a->collider->serial_ < b->collider->serial_;
    });
}

void ParkedColliders::CandidatesAlong(const std::vector<ColliderSlot*>& standalone,
                                      const btVector3& from, const btVector3& to,
                                      std::vector<ColliderSlot*>& out) {
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    CandidatesIn(standalone, lo, hi, out);
    // Keep those whose bounds the segment itself crosses (slab test).
    const btVector3 d = to - from;
    std::erase_if(out, [&](const ColliderSlot* s) {
        btVector3 slo, shi;
        SphereBounds(s, slo, shi);
        slo -= btVector3(kSlack, kSlack, kSlack);
        shi += btVector3(kSlack, kSlack, kSlack);
        float t0 = 0.0f, t1 = 1.0f;
        for (int a = 0; a < 3; ++a) {
            if (std::abs(d[a]) < 1e-12f) {
                if (from[a] < slo[a] || from[a] > shi[a])
                    return true;
                continue;
            }
            float ta = (slo[a] - from[a]) / d[a];
            float tb = (shi[a] - from[a]) / d[a];
            if (ta > tb)
                std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1)
                return true;
        }
        return false;
    });
}

}  // namespace engine::physics_detail
