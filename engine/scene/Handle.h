// A weak reference to a game object or component that reads as none once its target is destroyed.
#pragma once

#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target == nullptr)
            return;
        if constexpr (std::is_base_of_v<Object, T>) {
            id_ = static_cast<const Object*>(target)->id();
        } else if (auto* object = dynamic_cast<const Object*>(target)) {
            id_ = object->id();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : id_(other.id()) {}

    // Null once the target is gone. The pointer is only good inside the current call.
    T* get() const {
        Object* object = Object::Resolve(id_);
        return object != nullptr ? Cast(object) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    static T* Cast(Object* object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            // Interfaces implemented by components are reached through the object's real type.
            return dynamic_cast<T*>(object);
        }
    }

    ObjectId id_;
};

}  // namespace engine
