// Game code attached to animator states: told when its state is entered, updated and left.
// Controller files name behaviours by type and may set their fields:
//   "behaviours": [{"type": "MotionSpeedSMB"}, {"type": "ShakeSMB", "strength": 0.5}]
//
//   // Header
//   class ShakeSMB final : public engine::StateMachineBehaviour {
//       PEL_STATE_BEHAVIOUR(ShakeSMB)
//   public:
//       float strength{};  // controller-set; 0..1
//       void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
//                         int layer) override;
//   };
//   // .cpp
//   PEL_REGISTER_STATE_BEHAVIOUR(ShakeSMB)
//   void ShakeSMB::Reflect(engine::TypeBuilder<ShakeSMB>& r) { PEL_FIELD(r, strength); }
//
// Every animator gets its own instance of each behaviour of its controller, made when the animator
// first binds to its controller and copied from the values in the file. The callbacks run inside
// the animator's update (after LateUpdate); see Animator.h for their order.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    StateMachineBehaviour() = default;
    StateMachineBehaviour(const StateMachineBehaviour&) = delete;
    StateMachineBehaviour& operator=(const StateMachineBehaviour&) = delete;
    virtual ~StateMachineBehaviour() = default;

    virtual const TypeInfo& GetType() const = 0;

    // The state was entered: by a transition, by Play, or as the default state.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {}
    // Every animator update spent in the state, after its time moved and its events fired.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                               int /*layerIndex*/) {}
    // True when OnStateUpdate, run again with the same parameters, fields and animator speed,
    // changes nothing (it only mirrors parameters into the animator, say). While none of those
    // changed since the last update, the animator then skips the call.
    virtual bool UpdateIsSteady() const { return false; }
    // The state is being left, before the next one is entered.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}
};

// How to make and fill one behaviour type.
struct StateBehaviourType {
    const TypeInfo* type = nullptr;
    std::function<std::unique_ptr<StateMachineBehaviour>()> create;
    // The address that the type's field accessors expect (the most derived object).
    void* (*holder)(StateMachineBehaviour* behaviour) = nullptr;
};

// Behaviour types by name, as controller files write them.
class StateBehaviourRegistry {
public:
    static void Add(StateBehaviourType type);
    static const StateBehaviourType* Find(std::string_view name);
    static std::vector<const StateBehaviourType*> All();
};

template <class T>
const TypeInfo& RegisterStateBehaviour(const char* name) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>);
    const TypeInfo& info = BuildRecordType<T>(name);
    StateBehaviourType entry;
    entry.type = &info;
    entry.create = [] { return std::unique_ptr<StateMachineBehaviour>(new T()); };
    entry.holder = [](StateMachineBehaviour* b) -> void* { return static_cast<T*>(b); };
    StateBehaviourRegistry::Add(std::move(entry));
    return info;
}

}  // namespace engine

// Declares a behaviour type; put it first in the class body.
#define PEL_STATE_BEHAVIOUR(T)                           \
public:                                                  \
    using PelSelf = T;                                   \
    static const ::engine::TypeInfo& StaticType();       \
    const ::engine::TypeInfo& GetType() const override { \
        return StaticType();                             \
    }                                                    \
    static void Reflect(::engine::TypeBuilder<T>& r);    \
                                                         \
private:

// Defines a behaviour type declared with PEL_STATE_BEHAVIOUR; registers it by name at start-up.
#define PEL_REGISTER_STATE_BEHAVIOUR(T)                                                  \
    const ::engine::TypeInfo& T::StaticType() {                                          \
        static const ::engine::TypeInfo& type = ::engine::RegisterStateBehaviour<T>(#T); \
        return type;                                                                     \
    }                                                                                    \
    [[maybe_unused]] static const ::engine::TypeInfo& pel_registered_behaviour_##T =     \
        T::StaticType();
