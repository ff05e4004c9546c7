/*
 * Gives each object a registry slot for its lifetime and bumps the slot's generation on
 * destruction, so ids of the old object stop resolving when the slot is reused.
 */
#include "engine/scene/Object.h"

#include "engine/platform/Assert.h"

namespace engine {

Object::Object() {
    Registry& r = registry_;
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    r.slots[index].object = this;
    id_ = {index, r.slots[index].generation};
}

Object::~Object() {
    Registry& r = registry_;
    PEL_ASSERT(id_.index < r.slots.size() && r.slots[id_.index].object == this, "object slot");
    Slot& slot = r.slots[id_.index];
    slot.object = nullptr;
    ++slot.generation;
    // Generation 0 is skipped on wrap-around; a default ObjectId carries it.
    if (slot.generation == 0)
        slot.generation = 1;
    r.free.push_back(id_.index);
}

}  // namespace engine
