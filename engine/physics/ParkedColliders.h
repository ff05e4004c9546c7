// Inside engine/physics only: solid spheres that game code moves (the sea's creatures) are kept out
// of Bullet while no trigger and no simulated body is near them. Such a collider can only ever
// report something to a trigger or be bumped by a body, and thousands of them refiled in Bullet's
// broad phase every step cost most of a crowded frame for pairs that report nothing.
//
// Before each step the world hands over its standalone colliders and bodies: the few triggers and
// simulated bodies ("watchers") are binned in a uniform grid, each movable sphere looks up its
// cell, and one that a watcher has come within kNear of goes back into Bullet before the step, in
// time for its first contact; one farther than kKeep from every watcher is taken out again. In
// Bullet it is exactly the collider it always was, so contacts, events and their order do not
// change. While parked it has no Bullet object at all; one is made again when it goes back in or
// a query needs it (EnsureObject). Ray casts and overlap tests meet the parked ones too (a second
// grid, rebuilt when something moved, finds the candidates; Bullet's own per-object tests decide).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsSlots.h"

namespace engine::physics_detail {

class ParkedColliders {
public:
    // A watcher this close (bounds to bounds, units) brings a parked collider back into Bullet;
    // one that stayed in Bullet leaves it again only when every watcher is farther than kKeep.
    // Every step looks again at the poses that step will see, so kNear only has to cover
    // Bullet's own widened bounds (a few hundredths) and a step of the fastest swimmer (a few
    // tenths); a body's bounds are widened by its travel during the step. The smaller the two
    // are, the fewer creatures sit in Bullet beside a trigger.
    static constexpr float kNear = 1.0f;
    static constexpr float kKeep = 2.0f;
    // Larger spheres always stay in Bullet.
    static constexpr float kMaxRadius = 8.0f;

    // Before a step the world pushes every standalone collider and notes each one here right
    // after (while its slot is at hand), so that the parking pass reads one flat array.
    void BeginNotes(size_t count) {
        notes_current_ = false;
        notes_.resize(count);
        noted_watchers_.clear();
        noted_max_radius_ = 0.0f;
    }
    void Note(size_t index, const ColliderSlot* s) {
        Noted& n = notes_[index];
        n.pos = s->pushed_pos;
        n.radius = s->radius;
        n.group = s->group;
        n.mask = s->mask;
        n.owner = s->owner;
        n.eligible = Eligible(s);
        if (n.eligible && n.radius > noted_max_radius_)
            noted_max_radius_ = n.radius;
        n.parked = s->parked;
        n.watcher = s->trigger && s->shape != nullptr && s->object != nullptr &&
                    s->object->getBroadphaseHandle() != nullptr;
        if (n.watcher)
            noted_watchers_.push_back(static_cast<uint32_t>(index));
    }

    // Parks and unparks before a step of `dt` seconds, from the notes of the colliders in
    // `standalone` (same order). `steps_done` tells the colliders placed for this step (they
    // wake what they touch, as in Bullet).
    void Update(btCollisionWorld& world, const std::vector<ColliderSlot*>& standalone,
                const std::vector<BodySlot*>& bodies, float dt, uint64_t steps_done);
    // Something may have moved: the query grid is rebuilt before the next query.
    void PosesChanged() {
        query_grid_valid_ = false;
        notes_current_ = false;
    }

    // The parked colliders whose bounds may meet the segment (or the box), for queries.
    void CandidatesAlong(const std::vector<ColliderSlot*>& standalone, const btVector3& from,
                         const btVector3& to, std::vector<ColliderSlot*>& out);
    void CandidatesIn(const std::vector<ColliderSlot*>& standalone, const btVector3& lo,
                      const btVector3& hi, std::vector<ColliderSlot*>& out);
    // Bounds of every parked collider; false when none is parked.
    bool Bounds(const std::vector<ColliderSlot*>& standalone, btVector3& lo, btVector3& hi);

    size_t parkedCount() const { return parked_count_; }

private:
    struct Watcher {
        btVector3 lo, hi;
        uint32_t group = 0;
        uint32_t mask = 0;
        uint64_t owner = 0;
    };
    // What the parking pass needs of a standalone collider.
    struct Noted {
        Vector3 pos;
        float radius = 0.0f;
        uint32_t group = 0;
        uint32_t mask = 0;
        uint64_t owner = 0;
        bool eligible = false;
        bool parked = false;
        bool watcher = false;  // a trigger in Bullet
    };
    // What the parking pass decided for a collider, applied once every collider is decided.
    enum class Action : uint8_t { BackAsIs, BackNear, Leave };
    struct Decided {
        uint32_t index;
        Action action;
    };
    // From this many leaving at once, their pairs are dropped in one walk of the pair cache.
    static constexpr size_t kOneWalkFrom = 4;

    // A solid sphere without a body that game code moves.
    static bool Eligible(const ColliderSlot* s) {
        return s->moving && !s->trigger && !s->member && (s->parked || s->object != nullptr) &&
               s->shape != nullptr && s->desc.kind == ShapeDesc::Kind::Sphere &&
               s->radius <= kMaxRadius;
    }
    void BuildQueryGrid(const std::vector<ColliderSlot*>& standalone);

    // Scratch and grids, reused every step.
    std::vector<Noted> notes_;
    std::vector<uint32_t> noted_watchers_;  // indices of the notes that are watchers
    float noted_max_radius_ = 0.0f;         // the largest movable sphere noted this step
    std::vector<Watcher> watchers_;
    std::vector<uint32_t> bucket_start_;   // where each bucket's run starts in cell_items_
    std::vector<uint64_t> watched_cells_;  // a bit per cell hash that some watcher reaches
    std::vector<uint32_t> cell_items_;
    std::vector<Watcher> cell_watchers_;  // watchers_[cell_items_[k]] for every k
    size_t parked_count_ = 0;
    std::vector<Decided> actions_;
    std::vector<btBroadphaseProxy*> leaving_proxies_;

    bool query_grid_valid_ = false;
    // The notes still tell every standalone collider's pose and whether it is parked (nothing
    // moved since the parking pass): the query grid is then built from them, not from the slots.
    bool notes_current_ = false;
    std::vector<ColliderSlot*> parked_;
    std::vector<uint32_t> query_start_;
    std::vector<uint32_t> query_items_;
    btVector3 parked_lo_, parked_hi_;
    float parked_max_radius_ = 0.0f;
};

}  // namespace engine::physics_detail
