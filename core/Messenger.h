// The game-wide event bus: listeners subscribe to an event by name and broadcasts call them in
// order of addition with zero to three typed arguments. The bus is strict: every listener of an
// event shares one signature (argument types and return type), a broadcast must use it, and by
// default a broadcast needs a listener. Misuse throws before any listener runs or any chain
// changes. Main thread only.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

namespace pelagic {

enum class MessengerMode : int32_t {
    DONT_REQUIRE_LISTENER = 0,
    REQUIRE_LISTENER = 1,
};

namespace messenger_detail {

// Readable names of argument and return types for the bus's messages.
std::string DemangledName(const std::type_info& type);

template <class T>
std::string TypeName() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, void>) {
        return "void";
    } else if constexpr (std::is_same_v<U, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<U, int32_t>) {
        return "int";
    } else if constexpr (std::is_same_v<U, int64_t>) {
        return "long";
    } else if constexpr (std::is_same_v<U, float>) {
        return "float";
    } else if constexpr (std::is_same_v<U, double>) {
        return "double";
    } else if constexpr (std::is_same_v<U, std::string>) {
        return "string";
    } else {
        return DemangledName(typeid(U));
    }
}

// "void(int, string)": the name of a callback signature in the bus's messages.
template <class R, class... Args>
std::string SignatureName() {
    std::string name = TypeName<R>() + "(";
    bool first = true;
    ((name += (first ? "" : ", ") + TypeName<Args>(), first = false), ...);
    return name + ")";
}

// A listener with its types erased, as the event table stores it. Its identity is the target
// together with the method: two built from the same object and method are equal.
struct ErasedListener {
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);

    // A target that is an engine object is held by handle, so a destroyed one is skipped rather
    // than called; any other target is a plain pointer the subscriber keeps alive.
    engine::Handle<engine::Object> object;
    bool has_object = false;
    const void* raw_target = nullptr;
    alignas(void*) unsigned char method[kMethodBytes] = {};
    // The real type is known to the typed listener that made it: R (*)(void*, bytes, Args...).
    void (*thunk)() = nullptr;

    friend bool operator==(const ErasedListener& a, const ErasedListener& b) {
        return a.thunk == b.thunk && a.has_object == b.has_object &&
               a.object.id() == b.object.id() && a.raw_target == b.raw_target &&
               std::memcmp(a.method, b.method, kMethodBytes) == 0;
    }
};

}  // namespace messenger_detail

// One listener of signature R(Args...): a member function of a target, or a free function.
template <class R, class... Args>
class MessengerListener {
public:
    MessengerListener() = default;

    template <class T>
    MessengerListener(T* target, R (T::*method)(Args...)) {
        static_assert(sizeof(method) <= messenger_detail::ErasedListener::kMethodBytes);
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            erased_.object = engine::Handle<engine::Object>(static_cast<engine::Object*>(target));
            erased_.has_object = true;
        } else {
            erased_.raw_target = target;
        }
        std::memcpy(erased_.method, &method, sizeof(method));
        erased_.thunk = reinterpret_cast<void (*)()>(&MemberThunk<T>);
    }

    MessengerListener(R (*function)(Args...)) {
        std::memcpy(erased_.method, &function, sizeof(function));
        erased_.thunk = reinterpret_cast<void (*)()>(&FunctionThunk);
    }

    explicit MessengerListener(const messenger_detail::ErasedListener& erased) : erased_(erased) {}

    // False for an engine-object target that has been destroyed.
    bool alive() const { return !erased_.has_object || erased_.object.get() != nullptr; }

    R operator()(Args... args) const {
        void* target = erased_.has_object ? static_cast<void*>(erased_.object.get())
                                          : const_cast<void*>(erased_.raw_target);
        return reinterpret_cast<Thunk>(erased_.thunk)(target, erased_.method,
                                                      std::forward<Args>(args)...);
    }

    const messenger_detail::ErasedListener& erased() const { return erased_; }
    friend bool operator==(const MessengerListener& a, const MessengerListener& b) {
        return a.erased_ == b.erased_;
    }

private:
    using Thunk = R (*)(void*, const unsigned char*, Args...);

    template <class T>
    static R MemberThunk(void* target, const unsigned char* bytes, Args... args) {
        R (T::*method)(Args...);
        std::memcpy(&method, bytes, sizeof(method));
        T* object;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            object = static_cast<T*>(static_cast<engine::Object*>(target));
        } else {
            object = static_cast<T*>(target);
        }
        return (object->*method)(std::forward<Args>(args)...);
    }
    static R FunctionThunk(void*, const unsigned char* bytes, Args... args) {
        R (*function)(Args...);
        std::memcpy(&function, bytes, sizeof(function));
        return function(std::forward<Args>(args)...);
    }

    messenger_detail::ErasedListener erased_;
};

// The shared state and steps of every form of Messenger.
class MessengerInternal {
public:
    static constexpr MessengerMode DEFAULT_MODE = MessengerMode::REQUIRE_LISTENER;

    // Raised by subscribe and unsubscribe.
    class ListenerException : public std::runtime_error {
    public:
        explicit ListenerException(const std::string& message) : std::runtime_error(message) {}
    };
    // Raised by broadcast.
    class BroadcastException : public std::runtime_error {
    public:
        explicit BroadcastException(const std::string& message) : std::runtime_error(message) {}
    };
    // A broadcast whose signature is not the listeners'. Deliberately not one of the bus's own
    // kinds: it is a programming error of the broadcaster, raised before any listener runs.
    class SignatureMismatch : public std::logic_error {
    public:
        explicit SignatureMismatch(const std::string& message) : std::logic_error(message) {}
    };

    // The listeners of one event, in order of addition. An empty chain accepts any signature.
    struct Chain {
        const std::type_info* signature = nullptr;
        std::string signature_name;
        std::vector<messenger_detail::ErasedListener> listeners;
    };

    static std::map<std::string, Chain, std::less<>>& eventTable();

    template <class R, class... Args>
    static void AddListener(std::string_view eventType, const MessengerListener<R, Args...>& l) {
        Chain& chain = OnListenerAdding(eventType, typeid(R(Args...)), SignatureName<R, Args...>);
        chain.listeners.push_back(l.erased());
    }

    template <class R, class... Args>
    static void RemoveListener(std::string_view eventType,
                               const MessengerListener<R, Args...>& handler) {
        Chain& chain = OnListenerRemoving(eventType, typeid(R(Args...)), SignatureName<R, Args...>);
        for (auto it = chain.listeners.rbegin(); it != chain.listeners.rend(); ++it) {
            if (*it == handler.erased()) {
                chain.listeners.erase(std::next(it).base());
                break;
            }
        }
        OnListenerRemoved(eventType);
    }

    // The listeners of `eventType` as a fresh array of signature R(Args...); empty when the event
    // has no entry. Throws SignatureMismatch when the listeners have another signature.
    template <class R, class... Args>
    static std::vector<MessengerListener<R, Args...>> GetInvocationList(
        std::string_view eventType) {
        std::vector<MessengerListener<R, Args...>> list;
        const Chain* chain = Find(eventType);
        if (chain == nullptr)
            return list;
        if (chain->listeners.empty())
            throw CreateBroadcastSignatureException(eventType);
        if (*chain->signature != typeid(R(Args...))) {
            throw SignatureMismatch(
                MismatchText(eventType, chain->signature_name, SignatureName<R, Args...>()));
        }
        list.reserve(chain->listeners.size());
        for (const auto& erased : chain->listeners)
            list.emplace_back(erased);
        return list;
    }

    static void OnBroadcasting(std::string_view eventType, MessengerMode mode);
    static BroadcastException CreateBroadcastSignatureException(std::string_view eventType);

    // Every event and its listener count, for tests and the state dump.
    static size_t ListenerCount(std::string_view eventType);
    static bool HasEvent(std::string_view eventType) { return Find(eventType) != nullptr; }

private:
    template <class R, class... Args>
    static std::string SignatureName() {
        return messenger_detail::SignatureName<R, Args...>();
    }
    using NameFn = std::string (*)();

    static Chain* Find(std::string_view eventType);
    static Chain& OnListenerAdding(std::string_view eventType, const std::type_info& signature,
                                   NameFn name);
    static Chain& OnListenerRemoving(std::string_view eventType, const std::type_info& signature,
                                     NameFn name);
    static void OnListenerRemoved(std::string_view eventType);
    static std::string MismatchText(std::string_view eventType, const std::string& listeners,
                                    const std::string& broadcast);
};

// The bus in one of its four forms: Messenger<> (no arguments) up to Messenger<A, B, C>.
template <class... Args>
class Messenger {
    static_assert(sizeof...(Args) <= 3, "the bus carries at most three arguments");

    // A returnCall: a callable taking one value, not a mode.
    template <class F>
    static constexpr bool kIsReturnCall = !std::is_same_v<std::decay_t<F>, MessengerMode>;
    template <class F>
    struct ReturnCallArg;
    template <class V>
    struct ReturnCallArg<std::function<void(V)>> {
        using type = std::decay_t<V>;
    };
    template <class F>
    using ReturnOf = typename ReturnCallArg<decltype(std::function{std::declval<F>()})>::type;

public:
    using Callback = MessengerListener<void, Args...>;
    template <class R>
    using Func = MessengerListener<R, Args...>;

    static constexpr MessengerMode DEFAULT_MODE = MessengerInternal::DEFAULT_MODE;

    static void AddListener(std::string_view eventType, const Callback& handler) {
        MessengerInternal::AddListener(eventType, handler);
    }
    template <class R>
    static void AddListener(std::string_view eventType, const Func<R>& handler) {
        MessengerInternal::AddListener(eventType, handler);
    }
    template <class T, class R>
    static void AddListener(std::string_view eventType, T* target, R (T::*method)(Args...)) {
        MessengerInternal::AddListener(eventType, Func<R>(target, method));
    }

    template <class R>
    static void AddListener(std::string_view eventType, R (*function)(Args...)) {
        MessengerInternal::AddListener(eventType, Func<R>(function));
    }

    static void RemoveListener(std::string_view eventType, const Callback& handler) {
        MessengerInternal::RemoveListener(eventType, handler);
    }
    template <class R>
    static void RemoveListener(std::string_view eventType, const Func<R>& handler) {
        MessengerInternal::RemoveListener(eventType, handler);
    }
    template <class T, class R>
    static void RemoveListener(std::string_view eventType, T* target, R (T::*method)(Args...)) {
        MessengerInternal::RemoveListener(eventType, Func<R>(target, method));
    }

    template <class R>
    static void RemoveListener(std::string_view eventType, R (*function)(Args...)) {
        MessengerInternal::RemoveListener(eventType, Func<R>(function));
    }

    static void Broadcast(std::string_view eventType, Args... args) {
        Broadcast(eventType, std::forward<Args>(args)..., DEFAULT_MODE);
    }
    static void Broadcast(std::string_view eventType, Args... args, MessengerMode mode) {
        MessengerInternal::OnBroadcasting(eventType, mode);
        const auto invocation = MessengerInternal::GetInvocationList<void, Args...>(eventType);
        for (const Callback& listener : invocation) {
            if (listener.alive())
                listener(args...);
        }
    }

    // Calls every value-returning listener and hands each result, in listener order, to
    // `returnCall` before the next listener runs. The listeners' return type is the type
    // `returnCall` takes.
    template <class F, class = std::enable_if_t<kIsReturnCall<F>>>
    static void Broadcast(std::string_view eventType, Args... args, F returnCall) {
        Broadcast(eventType, std::forward<Args>(args)..., std::move(returnCall), DEFAULT_MODE);
    }
    template <class F, class = std::enable_if_t<kIsReturnCall<F>>>
    static void Broadcast(std::string_view eventType, Args... args, F returnCall,
                          MessengerMode mode) {
        using R = ReturnOf<F>;
        MessengerInternal::OnBroadcasting(eventType, mode);
        const auto invocation = MessengerInternal::GetInvocationList<R, Args...>(eventType);
        for (const Func<R>& listener : invocation) {
            if (listener.alive())
                returnCall(listener(args...));
        }
    }
};

}  // namespace pelagic
