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

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return id_; }

    // The live object with this id, or null once it has been destroyed.
    static Object* Resolve(ObjectId id);

private:
    ObjectId id_;
};

}  // namespace engine
