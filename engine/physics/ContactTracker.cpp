/*
 * Turns the contact manifolds Bullet leaves after a step into one entry per collider pair, and
 * finds what changed by merging that sorted list with the pairs of the step before. Gather only
 * buffers events and collision data; DeliverStepEvents then runs the component callbacks, which
 * may destroy objects or end pairs while events are still waiting. Events therefore hold handles,
 * and pairs_revision_ tells a delivery whether pairs_ has changed under it. EndPairsOf works
 * outside this rhythm: it drops a collider's pairs at once and sends their exits itself.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine::physics_detail {
namespace {

// Swapping first makes the key the same whichever side comes first: serials 7 and 3, in either
// order, give 3 in the high half and 7 in the low. Sorting by key therefore sorts by lower serial,
// then by higher.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b)
        std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

// A collider's velocity as the contact saw it: its body's before the step for a dynamic body.
Vector3 VelocityOf(const ColliderSlot* s) {
    if (s->attached == nullptr)
        return Vector3();
    // A kinematic body's velocity is read from Bullet after the step. A dynamic body needs the
    // saved value, because by then the solver has already changed its velocity.
    if (s->attached->kinematic)
        return FromBt(s->attached->body->getLinearVelocity());
    return s->attached->pre_step_velocity;
}

}  // namespace

void ContactTracker::Gather(btCollisionDispatcher& dispatcher) {
    std::vector<Candidate>& candidates = candidates_;
    candidates.clear();
    collisions_.clear();

    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0)
            continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderSlot* s0 = SlotOf(m->getBody0(), first.m_index0);
        ColliderSlot* s1 = SlotOf(m->getBody1(), first.m_index1);
        if (s0 == nullptr || s1 == nullptr || s0 == s1)
            continue;
        float min_distance = first.getDistance();
        float impulse = 0.0f;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& cp = m->getContactPoint(j);
            min_distance = std::min(min_distance, cp.getDistance());
            impulse += cp.m_appliedImpulse;
        }
        // One trigger side makes the pair a trigger pair. With a smallest gap of 0.01, a trigger
        // pair is dropped, while a solid pair is kept if its summed impulse is 2 and dropped if it
        // is 0.
        const bool trigger = s0->trigger || s1->trigger;
        // Triggers report real overlap only; solid pairs also count the step whose solver
        // stopped them just short of touching.
        if (trigger ? min_distance > 0.0f : (min_distance > 0.0f && impulse <= 0.0f))
            continue;
        // Side a must be the collider with the lower serial, matching the order inside the key;
        // Bullet's body order may be either way round.
        const bool swap = s0->collider->serial_ > s1->collider->serial_;
        ColliderSlot* a = swap ? s1 : s0;
        ColliderSlot* b = swap ? s0 : s1;
        Candidate cand{PairKey(a->collider->serial_, b->collider->serial_),
                       trigger ? PairKind::Trigger : PairKind::Collision, a, b, -1};
        if (!trigger) {
            CollisionData data;
            // When a is body 1 the normal is turned round, so that it points from b toward a and
            // the summed impulse is the one a receives.
            const float sign = swap ? -1.0f : 1.0f;  // normals point toward body 0
            for (int j = 0; j < n; ++j) {
                const btManifoldPoint& cp = m->getContactPoint(j);
                const Vector3 normal = FromBt(cp.m_normalWorldOnB) * sign;
                data.impulse_on_a += normal * cp.m_appliedImpulse;
                data.contacts.push_back(
                    {FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f), normal,
                     cp.getDistance()});
            }
            data.velocity_a = VelocityOf(a);
            data.velocity_b = VelocityOf(b);
            // An index rather than a pointer, because collisions_ may reallocate as later
            // manifolds add to it.
            cand.collision = static_cast<int>(collisions_.size());
            collisions_.push_back(std::move(data));
        }
        candidates.push_back(cand);
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& x, const Candidate& y) { return x.key < y.key; });
    // One pair per collider pair, however many manifolds it took.
    size_t out = 0;
    // Equal keys are neighbours after the sort, so comparing with the last kept entry finds each
    // duplicate. out never passes i, so the list can be compacted in place. Merged collision data
    // sums the impulses and joins the contact points; the velocities stay those of the kept entry.
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (out > 0 && candidates[out - 1].key == candidates[i].key) {
            Candidate& kept = candidates[out - 1];
            if (candidates[i].kind == PairKind::Trigger)
                kept.kind = PairKind::Trigger;
            if (kept.collision >= 0 && candidates[i].collision >= 0) {
                CollisionData& into = collisions_[static_cast<size_t>(kept.collision)];
                CollisionData& from = collisions_[static_cast<size_t>(candidates[i].collision)];
                into.impulse_on_a += from.impulse_on_a;
                into.contacts.insert(into.contacts.end(), from.contacts.begin(),
                                     from.contacts.end());
            } else if (kept.collision < 0) {
                kept.collision = candidates[i].collision;
            }
            continue;
        }
        candidates[out++] = candidates[i];
    }
    candidates.resize(out);

    // Diff against the last step: exits first, then enters and stays, each in pair order.
    events_.clear();
    new_pairs_.clear();
    std::vector<PendingEvent>& later = later_;
    later.clear();
    size_t i = 0, j = 0;
    // Walks two lists sorted by key, as in a merge. With old pairs 1-2 and 1-5 and new pairs 1-5
    // and 2-3, pair 1-2 exits, 1-5 is in both and 2-3 enters. take_old and take_new are both false
    // just when the keys match.
    while (i < pairs_.size() || j < candidates.size()) {
        const bool take_old =
            j == candidates.size() || (i < pairs_.size() && pairs_[i].key < candidates[j].key);
        const bool take_new =
            i == pairs_.size() || (j < candidates.size() && candidates[j].key < pairs_[i].key);
        if (take_old) {
            const PairState& p = pairs_[i++];
            if (p.kind == PairKind::Trigger) {
                events_.push_back({EventType::Exit, p.kind, p.key, p.a, p.b, -1});
            }
            continue;
        }
        const Candidate& c = candidates[j++];
        PairState state{c.key, c.kind, Handle<Collider>(c.a->collider),
                        Handle<Collider>(c.b->collider)};
        if (take_new) {
            later.push_back({EventType::Enter, c.kind, c.key, state.a, state.b, c.collision});
        } else {
            const PairState& p = pairs_[i++];
            // The same two colliders may touch as another kind than in the last step; a trigger
            // pair then exits before the new kind enters. A solid pair that goes on touching sends
            // nothing after its enter.
            if (p.kind != c.kind) {
                if (p.kind == PairKind::Trigger) {
                    events_.push_back({EventType::Exit, p.kind, p.key, p.a, p.b, -1});
                }
                later.push_back({EventType::Enter, c.kind, c.key, state.a, state.b, c.collision});
            } else if (c.kind == PairKind::Trigger) {
                later.push_back({EventType::Stay, c.kind, c.key, state.a, state.b, -1});
            }
        }
        // Candidates are visited in key order, so new_pairs_ comes out sorted, which the next
        // merge and the binary search in PairCurrent both rely on.
        new_pairs_.push_back(std::move(state));
    }
    events_.insert(events_.end(), later.begin(), later.end());
    pairs_.swap(new_pairs_);
    ++pairs_revision_;
}

void ContactTracker::DeliverStepEvents() {
    // Every enter and stay of the step has its pair in pairs_ until something ends one.
    const uint64_t outer = delivering_revision_;
    delivering_revision_ = pairs_revision_;
    Deliver(events_, collisions_);
    delivering_revision_ = outer;
}

// The exits are gathered in a local list, and the pairs erased and the revision raised, before a
// callback runs. A callback may lead back here for another collider, and events_ may be in the
// middle of a delivery. The raised revision makes that delivery look up its remaining enters and
// stays and skip those whose pair is gone.
void ContactTracker::EndPairsOf(uint32_t serial, bool send_exits) {
    std::vector<PendingEvent> exits;
    auto involved = [serial](const PairState& p) {
        // The serial may sit in either half of the key, so both are compared.
        return static_cast<uint32_t>(p.key >> 32) == serial ||
               static_cast<uint32_t>(p.key & 0xffffffffu) == serial;
    };
    for (const PairState& p : pairs_) {
        if (send_exits && p.kind == PairKind::Trigger && involved(p)) {
            exits.push_back({EventType::Exit, PairKind::Trigger, p.key, p.a, p.b, -1});
        }
    }
    std::erase_if(pairs_, involved);
    ++pairs_revision_;
    if (!exits.empty())
        Deliver(exits, {});
}

bool ContactTracker::PairCurrent(uint64_t key, PairKind kind) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const PairState& p, uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key && it->kind == kind;
}

void ContactTracker::Deliver(const std::vector<PendingEvent>& events,
                             const std::vector<CollisionData>& collisions) {
    for (size_t e = 0; e < events.size(); ++e) {
        const PendingEvent& event = events[e];
        if (event.kind == PairKind::Collision) {
            Collider* a = event.a.get();
            Collider* b = event.b.get();
            if (a == nullptr || b == nullptr || event.collision < 0)
                continue;
            const CollisionData& data = collisions[static_cast<size_t>(event.collision)];
            Collision on_a, on_b;
            on_a.collider = b;
            on_a.rigidbody = PhysicsWorld::Get().AttachedBody(b);
            on_a.impulse = data.impulse_on_a;
            // Each side gets the contact from its own view. With a moving at 3 along x and b at 1,
            // a is told +2 and b is told -2; the impulse and the normals flip sign in the same
            // way.
            on_a.relativeVelocity = data.velocity_a - data.velocity_b;
            on_b.collider = a;
            on_b.rigidbody = PhysicsWorld::Get().AttachedBody(a);
            on_b.impulse = -data.impulse_on_a;
            on_b.relativeVelocity = data.velocity_b - data.velocity_a;
            for (const RawContact& c : data.contacts) {
                on_a.contacts.push_back({c.point, c.normal_on_a, c.separation, a, b});
                on_b.contacts.push_back({c.point, -c.normal_on_a, c.separation, b, a});
            }
            // on_a and on_b last only until this event is done, so a callback that needs the data
            // later must copy it.
            DeliverSide(event, event.a, event.b, &on_a);
            DeliverSide(event, event.b, event.a, &on_b);
        } else {
            DeliverSide(event, event.a, event.b, nullptr);
            DeliverSide(event, event.b, event.a, nullptr);
        }
    }
}

void ContactTracker::DeliverSide(const PendingEvent& event, const Handle<Collider>& self,
                                 const Handle<Collider>& other, const Collision* collision) {
    Collider* me = self.get();
    if (me == nullptr)
        return;
    // The collider's own object hears it, and so does its body's object when that is another.
    Handle<GameObject> recipients[2] = {Handle<GameObject>(me->gameObject()), nullptr};
    // Covers a collider on a child object: the object of the body above it is called too. Handles
    // are kept because the first recipient's callbacks may destroy the second.
    if (Rigidbody* rb = PhysicsWorld::Get().AttachedBody(me);
        rb != nullptr && rb->gameObject() != me->gameObject()) {
        recipients[1] = Handle<GameObject>(rb->gameObject());
    }
    if (Physics::contactTrace != nullptr) {
        if (Collider* them = other.get()) {
            const ContactEventKind kind =
                event.kind == PairKind::Collision ? ContactEventKind::CollisionEnter
                : event.type == EventType::Enter  ? ContactEventKind::TriggerEnter
                : event.type == EventType::Stay   ? ContactEventKind::TriggerStay
                                                  : ContactEventKind::TriggerExit;
            Physics::contactTrace(kind, me, them);
        }
    }
    // A stay reports every step for as long as two triggers overlap (zones lying in biome
    // volumes), and few components listen: only those whose type handles it are called. The
    // others' calls would do nothing, so skipping them changes nothing the checks below see.
    const bool stay = event.type == EventType::Stay;
    for (const Handle<GameObject>& recipient : recipients) {
        if (!recipient.id())
            continue;
        for (size_t i = 0;; ++i) {
            // Every call may destroy, disable or move anything: look again each time.
            GameObject* go = recipient.get();
            if (go == nullptr || go->isDestroying())
                break;
            // Jumps over components without the stay hook: if just components 0 and 3 have it, i
            // goes from 0 to 3. Should none remain, i reaches the size and the bounds check below
            // ends the loop.
            if (stay) {
                const auto& listeners = go->components();
                while (i < listeners.size() &&
                       (listeners[i]->GetType().hooks & kHookTriggerStay) == 0) {
                    ++i;
                }
            }
            Collider* mine = self.get();
            Collider* theirs = other.get();
            if (mine == nullptr || theirs == nullptr)
                return;
            // An exit's pair has already left pairs_, so exits skip the check that enters and
            // stays must pass before each call.
            if (event.type != EventType::Exit && !StillCurrent(event))
                return;
            const auto& components = go->components();
            if (i >= components.size())
                break;
            Component* c = components[i].get();
            if (c->isDestroying())
                continue;
            if (event.kind == PairKind::Collision) {
                ComponentEvents::CollisionEnter(c, *collision);
            } else if (event.type == EventType::Enter) {
                ComponentEvents::TriggerEnter(c, theirs);
            } else if (event.type == EventType::Stay) {
                ComponentEvents::TriggerStay(c, theirs);
            } else {
                ComponentEvents::TriggerExit(c, theirs);
            }
        }
    }
}

}  // namespace engine::physics_detail
