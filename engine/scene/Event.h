// Multicast callbacks. A Delegate is a target plus a member function (or a free function); two
// delegates built from the same target and method compare equal, so removing one removes the last
// equal entry. A raise calls listeners in order of addition on a copy of the list, skips targets
// that have been destroyed, and does nothing when no one listens.
#pragma once

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Handle.h"

namespace engine {

template <class... Args>
class Delegate {
public:
    Delegate() = default;

    template <class T>
    static Delegate Bind(T* target, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= kMethodBytes, "member function pointer too large");
        Delegate d;
        d.target_ = Handle<Object>(static_cast<Object*>(target));
        d.has_target_ = true;
        std::memcpy(d.method_, &method, sizeof(method));
        d.thunk_ = [](Object* object, const unsigned char* bytes, Args... args) {
            void (T::*m)(Args...);
            std::memcpy(&m, bytes, sizeof(m));
            (static_cast<T*>(object)->*m)(std::forward<Args>(args)...);
        };
        return d;
    }

    template <void (*F)(Args...)>
    static Delegate Function() {
        Delegate d;
        d.thunk_ = [](Object*, const unsigned char*, Args... args) {
            F(std::forward<Args>(args)...);
        };
        return d;
    }

    // False when the target has been destroyed.
    bool alive() const { return !has_target_ || target_.get() != nullptr; }

    void operator()(Args... args) const {
        Object* object = target_.get();
        if (has_target_ && object == nullptr)
            return;
        thunk_(object, method_, std::forward<Args>(args)...);
    }

    explicit operator bool() const { return thunk_ != nullptr; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.thunk_ == b.thunk_ && a.has_target_ == b.has_target_ &&
               a.target_.id() == b.target_.id() &&
               std::memcmp(a.method_, b.method_, kMethodBytes) == 0;
    }

private:
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
    using Thunk = void (*)(Object*, const unsigned char*, Args...);

    Handle<Object> target_;
    bool has_target_ = false;
    alignas(void*) unsigned char method_[kMethodBytes] = {};
    Thunk thunk_ = nullptr;
};

template <class... Args>
class Event {
public:
    using DelegateType = Delegate<Args...>;

    void Subscribe(DelegateType d) { listeners_.push_back(std::move(d)); }
    template <class T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        Subscribe(DelegateType::Bind(target, method));
    }

    // Removes the last entry equal to `d`; nothing when there is none.
    void Unsubscribe(const DelegateType& d) {
        auto it = std::find(listeners_.rbegin(), listeners_.rend(), d);
        if (it != listeners_.rend())
            listeners_.erase(std::next(it).base());
    }
    template <class T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        Unsubscribe(DelegateType::Bind(target, method));
    }

    Event& operator+=(DelegateType d) {
        Subscribe(std::move(d));
        return *this;
    }
    Event& operator-=(const DelegateType& d) {
        Unsubscribe(d);
        return *this;
    }

    bool HasListeners() const { return !listeners_.empty(); }
    size_t ListenerCount() const { return listeners_.size(); }
    void Clear() { listeners_.clear(); }

    // Listeners added during the raise are not called by it; removed ones still are (it walks a
    // copy). Targets destroyed meanwhile are skipped.
    void Raise(Args... args) const {
        if (listeners_.empty())
            return;
        const std::vector<DelegateType> copy = listeners_;
        for (const DelegateType& d : copy)
            d(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    std::vector<DelegateType> listeners_;
};

}  // namespace engine
