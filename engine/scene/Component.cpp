/*
 * Gives components their memory and carries out the calls a behaviour makes on itself. Creation
 * and deletion go through class-level operators into pools keyed by rounded size, with larger
 * requests passed to the global aligned heap. Enabling is reported to the scene, routines and
 * delayed calls are forwarded to the scheduler with this component as their owner, and calls by
 * name are looked up in the type's registered methods.
 */
#include "engine/scene/Component.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SlotPool.h"

namespace engine {

namespace {

// One pool per slot size (a multiple of 16 bytes). Slots are carved from blocks that live for the
// whole run and are reused first-in, last-out.
class SlotPool {
public:
    explicit SlotPool(size_t slot) : slot_(slot) {}
    void* Allocate() {
        // The free list is the only record of available slots, so a new block is carved just when
        // it runs dry.
        if (free_.empty())
            Grow();
        void* p = free_.back();
        free_.pop_back();
        return p;
    }
    void Free(void* p) { free_.push_back(p); }

private:
    void Grow() {
        // A 112-byte slot gives 65536 / 112 = 585 slots per block; a 1024-byte slot gives 64.
        const size_t count = std::max<size_t>(16, (64 * 1024) / slot_);
        auto* block = static_cast<std::byte*>(::operator new (slot_* count, std::align_val_t{16}));
        blocks_.push_back(block);
        // Hand slots out in address order.
        for (size_t i = count; i-- > 0;)
            free_.push_back(block + i * slot_);
    }
    size_t slot_;
    std::vector<void*> free_;
    std::vector<std::byte*> blocks_;
};

constexpr size_t kSlotStep = 16;
constexpr size_t kMaxPooled = 1024;

SlotPool& PoolFor(size_t size) {
    // Never deleted, so a component freed during static destruction still finds its pool. Index 64
    // serves 1024 bytes, hence the extra element.
    static std::vector<std::unique_ptr<SlotPool>>* pools =
        new std::vector<std::unique_ptr<SlotPool>>(kMaxPooled / kSlotStep + 1);
    // Rounds up: 100 bytes gives 115 / 16 = 7, the pool of 112-byte slots.
    size_t index = (size + kSlotStep - 1) / kSlotStep;
    auto& pool = (*pools)[index];
    if (!pool)
        pool = std::make_unique<SlotPool>(index * kSlotStep);
    return *pool;
}

}  // namespace

void* PoolAllocate(size_t size) {
    if (size > kMaxPooled)
        return ::operator new (size, std::align_val_t{16});
    return PoolFor(size).Allocate();
}

// The size must be the one given to PoolAllocate, since it alone selects the pool or the heap.
void PoolFree(void* p, size_t size) {
    if (p == nullptr)
        return;
    if (size > kMaxPooled) {
        ::operator delete (p, std::align_val_t{16});
        return;
    }
    PoolFor(size).Free(p);
}

void* Component::operator new(size_t size) {
    return PoolAllocate(size);
}
// The destructor is virtual, so deleting through a Component pointer still passes the derived
// type's size.
void Component::operator delete(void* p, size_t size) {
    PoolFree(p, size);
}

Component::~Component() = default;

const std::string& Component::name() const {
    return game_object_->name;
}
const std::string& Component::tag() const {
    return game_object_->tag;
}
bool Component::CompareTag(std::string_view tag) const {
    return game_object_->CompareTag(tag);
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value)
        return;
    // Stored before the scene is told, so its handler sees the new value. A component without an
    // object only keeps the flag.
    enabled_ = value;
    if (game_object_ != nullptr)
        game_object_->scene().OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && game_object_ != nullptr && game_object_->activeInHierarchy();
}

void Component::StartCoroutine(std::string name, Routine routine) {
    // A switched-off object runs no routines, as the game expects of its engine.
    if (!game_object_->activeInHierarchy() || destroying_)
        return;
    RoutineScheduler::Get().Start(this, std::move(name), std::move(routine));
}
void Component::StopCoroutine(std::string_view name) {
    RoutineScheduler::Get().Stop(this, name);
}
void Component::StopAllCoroutines() {
    RoutineScheduler::Get().StopAll(this);
}
bool Component::IsRunning(std::string_view name) const {
    return RoutineScheduler::Get().IsRunning(this, name);
}

void Component::Invoke(std::string name, float delay) {
    RoutineScheduler::Get().Invoke(this, std::move(name), delay);
}
void Component::InvokeRepeating(std::string name, float delay, float rate) {
    RoutineScheduler::Get().Invoke(this, std::move(name), delay, rate);
}
void Component::CancelInvoke(std::string_view name) {
    RoutineScheduler::Get().CancelInvoke(this, name);
}
void Component::CancelInvoke() {
    RoutineScheduler::Get().CancelAllInvokes(this);
}
bool Component::IsInvoking(std::string_view name) const {
    return RoutineScheduler::Get().IsInvoking(this, name);
}

// True means the method was found and called, whatever it did; a null argument is passed on as it
// is.
bool Component::CallMethod(std::string_view method, const nlohmann::json* argument) {
    const MethodInfo* m = GetType().FindMethod(method);
    if (m == nullptr)
        return false;
    m->call(this, argument);
    return true;
}

}  // namespace engine
