// Multicast callbacks. A Delegate is a target plus a member function (or a free function); two
// delegates built from the same target and method compare equal, so removing one removes the last
// equal entry.
//
// An event is a signal its owner raises and a sink everyone else subscribes through:
// `engine::Event<Owner, Args...>` is declared as a member of Owner, which alone may Raise it
// (a base class that owns events can hand its subclasses a protected helper that raises them);
// anyone may Subscribe, Unsubscribe or Connect. `Sink<Args...>` is that subscribing side on its
// own, for interfaces that hand out an event without naming its owner.
//
// A raise calls listeners in order of addition, duplicates once per entry, and does nothing when
// no one listens. It walks the list in place, without copying it:
// - listeners added during a raise are not called by it;
// - a listener removed during a raise (unsubscribed, or its connection dropped) is not called by
//   it once removed, whether it comes later in the list or not;
// - listeners whose target has been destroyed are skipped;
// - a handler may destroy the event itself: the raise then stops at once.
#pragma once

#include <algorithm>
#include <cstdint>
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

    // A member taking the raised types, or bases of them (a handler of any Food given a
    // creature): the argument converts inside the thunk, so only the binding code needs to see
    // both types.
    template <class T, class... Params>
    requires(sizeof...(Params) == sizeof...(Args) &&
             (std::is_convertible_v<Args, Params> && ...)) static Delegate
        Bind(T* target, void (T::*method)(Params...)) {
        static_assert(sizeof(method) <= kMethodBytes, "member function pointer too large");
        Delegate d;
        // A delegate bound to no target is a dead one: it stays listed and is never called.
        d.target_ = target != nullptr ? static_cast<Object*>(target)->id() : kNoTarget;
        std::memcpy(d.method_, &method, sizeof(method));
        d.thunk_ = [](Object* object, const unsigned char* bytes, Args... args) {
            void (T::*m)(Params...);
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
    bool alive() const { return !has_target() || Object::Resolve(target_) != nullptr; }

    void operator()(Args... args) const {
        Object* object = Object::Resolve(target_);
        if (object == nullptr && has_target())
            return;
        thunk_(object, method_, std::forward<Args>(args)...);
    }

    explicit operator bool() const { return thunk_ != nullptr; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.thunk_ == b.thunk_ && a.target_ == b.target_ &&
               std::memcmp(a.method_, b.method_, kMethodBytes) == 0;
    }

private:
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
    using Thunk = void (*)(Object*, const unsigned char*, Args...);
    // Live objects' generations start at 1, so a generation of 0 means a free function; a
    // target of slot 0 (which names nothing) with a generation means a target that was null.
    static constexpr ObjectId kNoTarget{0, 1};

    bool has_target() const { return target_.generation != 0; }

    // A delegate is 32 bytes: every listener of every event holds one.
    ObjectId target_;
    alignas(void*) unsigned char method_[kMethodBytes] = {};
    Thunk thunk_ = nullptr;
};

namespace detail {
class ListenerList;
}

// One listener of one event, removed when the connection is dropped, reassigned or destroyed.
// Keep it as a member of the listening component: the subscription then ends with the component,
// without a hand-written unsubscribe. Outliving the event is fine: it then holds nothing.
class Connection {
public:
    Connection() = default;
    Connection(Connection&& other) noexcept { Take(other); }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            Take(other);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    // Removes this connection's own entry (not another equal one); nothing when already gone.
    inline void Disconnect();
    // True while the event lives and the entry was not removed by this connection.
    bool connected() const { return list_ != nullptr; }

private:
    friend class detail::ListenerList;
    inline void Take(Connection& other);

    detail::ListenerList* list_ = nullptr;
    uint64_t id_ = 0;
    Connection* prev_ = nullptr;  // the list's other connections, so it can let go of them all
    Connection* next_ = nullptr;
};

namespace detail {

// The part of every listener list that does not depend on the arguments: the connections that
// point at it, and removal by entry id.
class ListenerList {
public:
    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

protected:
    ~ListenerList() {
        for (Connection* c = connections_; c != nullptr;) {
            Connection* next = c->next_;
            c->list_ = nullptr;
            c->prev_ = c->next_ = nullptr;
            c = next;
        }
    }

    void Track(Connection& c, uint64_t id) {
        c.list_ = this;
        c.id_ = id;
        c.prev_ = nullptr;
        c.next_ = connections_;
        if (connections_ != nullptr)
            connections_->prev_ = &c;
        connections_ = &c;
    }

    virtual void RemoveEntry(uint64_t id) = 0;

private:
    friend class engine::Connection;

    void Untrack(Connection& c) {
        if (c.prev_ != nullptr)
            c.prev_->next_ = c.next_;
        else
            connections_ = c.next_;
        if (c.next_ != nullptr)
            c.next_->prev_ = c.prev_;
        c.prev_ = c.next_ = nullptr;
        c.list_ = nullptr;
    }
    // Where a moved connection now lives.
    void Retrack(Connection& from, Connection& to) {
        to.prev_ = from.prev_;
        to.next_ = from.next_;
        if (to.prev_ != nullptr)
            to.prev_->next_ = &to;
        else
            connections_ = &to;
        if (to.next_ != nullptr)
            to.next_->prev_ = &to;
        from.prev_ = from.next_ = nullptr;
    }

    Connection* connections_ = nullptr;
};

}  // namespace detail

void Connection::Disconnect() {
    detail::ListenerList* list = list_;
    if (list == nullptr)
        return;
    const uint64_t id = id_;
    list->Untrack(*this);
    list->RemoveEntry(id);
}

void Connection::Take(Connection& other) {
    list_ = other.list_;
    id_ = other.id_;
    other.list_ = nullptr;
    if (list_ != nullptr)
        list_->Retrack(other, *this);
}

// The subscribing side of an event: what everyone but the owner may do with it.
template <class... Args>
class Sink : public detail::ListenerList {
public:
    using DelegateType = Delegate<Args...>;

    Sink() = default;
    ~Sink() {
        if (raise_alive_ != nullptr)
            *raise_alive_ = false;
    }

    void Subscribe(DelegateType d) { Add(std::move(d)); }
    template <class T, class... Params>
    void Subscribe(T* target, void (T::*method)(Params...)) {
        Subscribe(DelegateType::Bind(target, method));
    }

    // Removes the last entry equal to `d`; nothing when there is none.
    void Unsubscribe(const DelegateType& d) {
        for (size_t i = entries_.size(); i-- > 0;) {
            if (!entries_[i].removed() && entries_[i].delegate == d) {
                Remove(i);
                return;
            }
        }
    }
    template <class T, class... Params>
    void Unsubscribe(T* target, void (T::*method)(Params...)) {
        Unsubscribe(DelegateType::Bind(target, method));
    }

    // Subscribes and returns the connection that owns the new entry.
    [[nodiscard]] Connection Connect(DelegateType d) {
        Connection c;
        Track(c, Add(std::move(d)));
        return c;
    }
    template <class T>
    [[nodiscard]] Connection Connect(T* target, void (T::*method)(Args...)) {
        return Connect(DelegateType::Bind(target, method));
    }

    bool HasListeners() const { return live_ > 0; }
    size_t ListenerCount() const { return live_; }

protected:
    void Raise(Args... args) {
        if (live_ == 0)
            return;
        bool alive = true;
        RaiseScope scope(*this, alive);
        // Entries appended by a handler lie past `count`; removed ones stay in place, marked,
        // until the outermost raise is over, so indices below `count` keep their meaning.
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (entries_[i].removed())
                continue;
            const DelegateType d = entries_[i].delegate;  // the list may grow during the call
            d(args...);
            if (!alive)
                return;  // a handler destroyed this event; `scope` knows not to touch it
        }
    }

    // Drops every listener (their connections then hold nothing).
    void Clear() {
        for (size_t i = entries_.size(); i-- > 0;)
            if (!entries_[i].removed())
                Remove(i);
    }

private:
    // 40 bytes. Ids count up from 1 and never reach the top bit, which marks an entry removed
    // during a raise.
    struct Entry {
        static constexpr uint64_t kRemoved = uint64_t{1} << 63;
        DelegateType delegate;
        uint64_t tag;
        uint64_t id() const { return tag & ~kRemoved; }
        bool removed() const { return (tag & kRemoved) != 0; }
    };

    // Counts nested raises and tells an enclosing raise when the event is gone.
    class RaiseScope {
    public:
        RaiseScope(Sink& sink, bool& alive)
            : sink_(sink), alive_(alive), outer_(sink.raise_alive_) {
            sink_.raise_alive_ = &alive_;
            ++sink_.depth_;
        }
        ~RaiseScope() {
            if (!alive_) {
                if (outer_ != nullptr)
                    *outer_ = false;
                return;
            }
            sink_.raise_alive_ = outer_;
            if (--sink_.depth_ == 0 && sink_.live_ < sink_.entries_.size())
                sink_.Compact();  // entries were marked removed during the raise
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;

    private:
        Sink& sink_;
        bool& alive_;
        bool* outer_;
    };

    uint64_t Add(DelegateType d) {
        const uint64_t id = ++next_id_;
        entries_.push_back(Entry{std::move(d), id});
        ++live_;
        return id;
    }

    void Remove(size_t i) {
        --live_;
        if (depth_ > 0) {
            entries_[i].tag |= Entry::kRemoved;
        } else {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    void RemoveEntry(uint64_t id) override {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].id() == id) {
                if (!entries_[i].removed())
                    Remove(i);
                return;
            }
        }
    }

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed(); });
    }

    // 64 bytes with the list's own part: a creature carries several events. Entries marked
    // removed during a raise (erased after it) are those `live_` does not count.
    std::vector<Entry> entries_;
    uint64_t next_id_ = 0;
    bool* raise_alive_ = nullptr;  // the innermost raise's "this event still exists"
    uint32_t live_ = 0;            // entries not marked removed
    uint32_t depth_ = 0;           // raises under way (handlers may raise again)
};

// An event Owner raises. Declare it as a public member of Owner; only Owner's own code can call
// Raise.
template <class Owner, class... Args>
class Event : public Sink<Args...> {
    friend Owner;
    using Sink<Args...>::Raise;
    using Sink<Args...>::Clear;
};

static_assert(sizeof(Delegate<>) == 32 && sizeof(Sink<>) == 64,
              "every listener and every event in a crowd of creatures pays for these");

}  // namespace engine
