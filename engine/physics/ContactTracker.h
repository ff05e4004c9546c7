// Inside engine/physics only: which collider pairs touch, step to step. After each step it reads
// the contact manifolds into collider pairs, diffs them against the last step's and buffers the
// trigger enter / stay / exit and collision-enter events; they are delivered after the step,
// when the world is no longer being changed, to the components of both objects.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsSlots.h"
#include "engine/scene/Handle.h"

class btCollisionDispatcher;

namespace engine::physics_detail {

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

class ContactTracker {
public:
    // Reads the step's manifolds and buffers the events of what changed since the last step.
    void Gather(btCollisionDispatcher& dispatcher);
    // Delivers what the last Gather buffered.
    void DeliverStepEvents();
    // Ends every pair of the collider with `serial` (it left the world); its trigger pairs send
    // their exits to both objects unless `send_exits` is false.
    void EndPairsOf(uint32_t serial, bool send_exits);
    void Clear() {
        pairs_.clear();
        ++pairs_revision_;
    }
    size_t pairCount() const { return pairs_.size(); }

private:
    struct Candidate {
        uint64_t key;
        PairKind kind;
        ColliderSlot* a;
        ColliderSlot* b;
        int collision;
    };

    void Deliver(const std::vector<PendingEvent>& events,
                 const std::vector<CollisionData>& collisions);
    void DeliverSide(const PendingEvent& event, const Handle<Collider>& self,
                     const Handle<Collider>& other, const Collision* collision);
    bool PairCurrent(uint64_t key, PairKind kind) const;
    // Whether an enter or stay being delivered still has its pair: certainly so while no pair has
    // ended since the step's delivery began (hundreds of stays a step need no search then).
    bool StillCurrent(const PendingEvent& event) const {
        return pairs_revision_ == delivering_revision_ || PairCurrent(event.key, event.kind);
    }

    std::vector<PairState> pairs_;  // sorted by key
    uint64_t pairs_revision_ = 0;   // counts the changes of pairs_
    // pairs_revision_ when the step's delivery began (none under way: never a revision).
    uint64_t delivering_revision_ = UINT64_MAX;
    // Scratch reused by every step.
    std::vector<PairState> new_pairs_;
    std::vector<PendingEvent> events_;
    std::vector<PendingEvent> later_;
    std::vector<CollisionData> collisions_;
    std::vector<Candidate> candidates_;
};

}  // namespace engine::physics_detail
