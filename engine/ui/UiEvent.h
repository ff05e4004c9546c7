// The listener list of a UI control (a button's onClick, a slider's onValueChanged). It has two
// parts that behave differently:
//   - calls set in the scene file: a list of {"target": {"ref": path[, "component": type]},
//     "method": name[, "argument": value]} records, each calling a method registered by name on
//     the target component (without "component", the first component of the object that has the
//     method). An event with a value passes it to a method that takes one when the record gives
//     no argument;
//   - listeners added at run time, each with a token for removing it.
// Invoke calls the scene's calls first, then the run-time listeners, each in order of addition,
// on a copy of both lists. RemoveAllListeners removes the run-time listeners only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"

namespace engine {

// Identifies a run-time listener for RemoveListener; 0 is never a listener.
using ListenerToken = std::uint64_t;

struct PersistentCall {
    Handle<Component> target;
    std::string method;
    std::optional<Json> argument;  // as written in the file
};

namespace ui_event_detail {
inline ListenerToken NextToken() {
    static ListenerToken next = 0;
    return ++next;
}
// Loads one scene call and checks the method exists and takes what it will be given.
// `passes_value`: the event hands its value to methods that take one.
void LoadCall(PersistentCall& out, const Json& j, LoadContext& ctx, bool passes_value);
Json DumpCall(const PersistentCall& call);
void Call(const PersistentCall& call, const Json* value);
}  // namespace ui_event_detail

template <class... Args>
class UiEvent {
    static_assert(sizeof...(Args) <= 1, "UI events carry at most one value");

public:
    ListenerToken AddListener(std::function<void(Args...)> listener) {
        Runtime r;
        r.token = ui_event_detail::NextToken();
        r.function = std::move(listener);
        runtime_.push_back(std::move(r));
        return runtime_.back().token;
    }
    // A member of a game object's component: skipped once that component is destroyed, and
    // removable by the same target and method.
    template <class T>
    ListenerToken AddListener(T* target, void (T::*method)(Args...)) {
        Runtime r;
        r.token = ui_event_detail::NextToken();
        r.delegate = Delegate<Args...>::Bind(target, method);
        runtime_.push_back(std::move(r));
        return runtime_.back().token;
    }

    // False when no run-time listener has this token.
    bool RemoveListener(ListenerToken token) {
        for (auto it = runtime_.begin(); it != runtime_.end(); ++it) {
            if (it->token == token) {
                runtime_.erase(it);
                return true;
            }
        }
        return false;
    }
    // Removes the last run-time listener added with this target and method.
    template <class T>
    bool RemoveListener(T* target, void (T::*method)(Args...)) {
        const auto wanted = Delegate<Args...>::Bind(target, method);
        for (auto it = runtime_.rbegin(); it != runtime_.rend(); ++it) {
            if (it->delegate && it->delegate == wanted) {
                runtime_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    // The run-time listeners only; the scene's calls stay.
    void RemoveAllListeners() { runtime_.clear(); }

    int runtimeListenerCount() const { return static_cast<int>(runtime_.size()); }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }

    void Invoke(Args... args) const {
        const std::vector<PersistentCall> calls = persistent_;
        const std::vector<Runtime> listeners = runtime_;
        if constexpr (sizeof...(Args) == 1) {
            const Json value = Json(args...);
            for (const PersistentCall& c : calls)
                ui_event_detail::Call(c, &value);
        } else {
            for (const PersistentCall& c : calls)
                ui_event_detail::Call(c, nullptr);
        }
        for (const Runtime& r : listeners) {
            if (r.delegate) {
                r.delegate(args...);
            } else if (r.function) {
                r.function(args...);
            }
        }
    }

private:
    friend struct FieldTraits<UiEvent>;
    struct Runtime {
        ListenerToken token = 0;
        Delegate<Args...> delegate;
        std::function<void(Args...)> function;
    };

    std::vector<PersistentCall> persistent_;
    std::vector<Runtime> runtime_;
};

template <class... Args>
struct FieldTraits<UiEvent<Args...>> {
    static std::string Expected() {
        return "an array of {\"target\": {\"ref\": \"path\"}, \"method\": \"Name\"} records";
    }
    static void Load(UiEvent<Args...>& out, const Json& j, LoadContext& ctx) {
        if (!j.is_array())
            ctx.Expected(Expected(), j);
        out.persistent_.clear();
        out.persistent_.resize(j.size());  // sized first: deferred references keep addresses
        for (size_t i = 0; i < j.size(); ++i) {
            PointerScope scope(ctx, i);
            ui_event_detail::LoadCall(out.persistent_[i], j[i], ctx, sizeof...(Args) == 1);
        }
    }
    static Json Dump(const UiEvent<Args...>& e, const DumpContext&) {
        Json a = Json::array();
        for (const PersistentCall& c : e.persistent_)
            a.push_back(ui_event_detail::DumpCall(c));
        return a;
    }
    // A copy keeps the scene's calls (targets inside the copied subtree follow the copy) and
    // none of the run-time listeners.
    static void Copy(const UiEvent<Args...>& src, UiEvent<Args...>& dst, const CloneContext& cc) {
        dst.persistent_ = src.persistent_;
        for (PersistentCall& c : dst.persistent_) {
            Component* target = c.target.get();
            c.target = Handle<Component>(dynamic_cast<Component*>(cc.Map(target)));
        }
        dst.runtime_.clear();
    }
};

}  // namespace engine
