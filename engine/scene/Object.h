// Base of everything a Handle can name: game objects and components.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Slot index plus generation; index 0 is "none".
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object;

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// Process-wide so that handles kept in static fields stay checkable across scene loads.
struct ObjectRegistry {
    std::vector<ObjectSlot> slots{1};  // slot 0 is "none"
    std::vector<uint32_t> free;
};
}  // namespace detail

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return id_; }

    // The live object with this id, or null once it has been destroyed.
    static Object* Resolve(ObjectId id) {
        if (id.index == 0 || id.index >= registry_.slots.size())
            return nullptr;
        const Slot& slot = registry_.slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

private:
    using Slot = detail::ObjectSlot;
    using Registry = detail::ObjectRegistry;
    static inline Registry registry_;

    ObjectId id_;
};

}  // namespace engine
