/*
 * Turns collider triggers into one enter and one exit event per thing, by counting in overlaps_
 * how many of its colliders are inside. Subscribers attach through Init and receive the
 * IInterractable pointer itself.
 */
#include "player/InterractableSercher.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(InterractableSercher)
void InterractableSercher::Reflect(engine::TypeBuilder<InterractableSercher>&) {}

// Handlers subscribed here hear of later arrivals; things already in overlaps_ are not reported
// again.
void InterractableSercher::Init(engine::Delegate<IInterractable*> OnEnter,
                                engine::Delegate<IInterractable*> OnExit) {
    OnObjectEnter.Subscribe(OnEnter);
    OnObjectExit.Subscribe(OnExit);
}

void InterractableSercher::OnTriggerEnter(engine::Collider* other) {
    IInterractable* thing = other->gameObject()->GetComponent<IInterractable>();
    if (thing == nullptr)
        return;
    // Things destroyed while in reach send no exit: forget them here.
    std::erase_if(overlaps_, [](const auto& entry) { return !entry.first; });
    auto it = std::find_if(overlaps_.begin(), overlaps_.end(),
                           [thing](const auto& entry) { return entry.first.get() == thing; });
    if (it != overlaps_.end()) {
        ++it->second;
        return;
    }
    // The entry is stored before the event, so a handler runs with the thing already counted.
    overlaps_.emplace_back(engine::Handle<IInterractable>(thing), 1);
    OnObjectEnter.Raise(thing);
}

void InterractableSercher::OnTriggerExit(engine::Collider* other) {
    IInterractable* thing = other->gameObject()->GetComponent<IInterractable>();
    if (thing == nullptr)
        return;
    auto it = std::find_if(overlaps_.begin(), overlaps_.end(),
                           [thing](const auto& entry) { return entry.first.get() == thing; });
    // With two colliders inside, the first exit lowers 2 to 1 and returns; the second reaches 0,
    // drops the entry and raises the exit.
    if (it != overlaps_.end() && --it->second > 0)
        return;
    if (it != overlaps_.end())
        overlaps_.erase(it);
    OnObjectExit.Raise(thing);
}

}  // namespace pelagic
