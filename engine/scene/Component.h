// Base of every behaviour attached to a game object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
class Collider;
struct Collision;

// Declares a component type. Put it first in the class body; define the type in the .cpp with
// PEL_REGISTER_COMPONENT(T) and list its fields in `void T::Reflect(engine::TypeBuilder<T>& r)`.
// Lifecycle overrides are protected: only the engine calls them, and derived components must be
// able to see which hooks a base overrides.
#define PEL_COMPONENT(T)                                                         \
public:                                                                          \
    using PelSelf = T;                                                           \
    static const ::engine::TypeInfo& StaticType();                               \
    const ::engine::TypeInfo& GetType() const override {                         \
        return StaticType();                                                     \
    }                                                                            \
    static void Reflect(::engine::TypeBuilder<T>& r);                            \
    static unsigned PelHooks() {                                                 \
        return ::engine::HookMask(&T::Update, &T::FixedUpdate, &T::LateUpdate) | \
               ::engine::StayHook(&T::OnTriggerStay);                            \
    }                                                                            \
                                                                                 \
private:

template <class T>
class TypeBuilder;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual const TypeInfo& GetType() const = 0;

    // Components come from pools of equal-sized slots, so the components a frame walks sit
    // close together in memory instead of strewn between objects, transforms and strings.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);

    GameObject* gameObject() const { return game_object_; }
    // Kept on the component: the walk to the object would cost a cache miss on every call.
    Transform* transform() const { return transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // True between Destroy and the end of the frame, when the component goes away.
    bool isDestroying() const { return destroying_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;

    // Routines: the body runs at once up to its first wait. Stopping by name stops every running
    // instance of that name on this component. Routines end when the object is switched off or
    // destroyed.
    void StartCoroutine(std::string name, Routine routine);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();
    bool IsRunning(std::string_view name) const;

    // Calls a method registered by name after `delay` seconds of game (scaled) time.
    void Invoke(std::string name, float delay);
    void InvokeRepeating(std::string name, float delay, float rate);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Calls a method registered by name now; false when this type has none by that name.
    bool CallMethod(std::string_view method, const nlohmann::json* argument = nullptr);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class ComponentEvents;
    friend class SceneBuilder;

    GameObject* game_object_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, set with game_object_
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool start_pending_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not: enabled in an active hierarchy
    bool destroying_ = false;
    unsigned in_lists_ = 0;  // hook lists holding an entry for this component
    uint64_t sequence_ = 0;  // creation order, ties execution order
};

// Calls the physics and other engine callbacks that are protected on Component.
class ComponentEvents {
public:
    static void TriggerEnter(Component* c, Collider* other) { c->OnTriggerEnter(other); }
    static void TriggerStay(Component* c, Collider* other) { c->OnTriggerStay(other); }
    static void TriggerExit(Component* c, Collider* other) { c->OnTriggerExit(other); }
    static void CollisionEnter(Component* c, const Collision& collision) {
        c->OnCollisionEnter(collision);
    }
};

template <class U, class F, class L>
unsigned HookMask(void (U::*)(), void (F::*)(), void (L::*)()) {
    unsigned mask = 0;
    if constexpr (!std::is_same_v<U, Component>)
        mask |= kHookUpdate;
    if constexpr (!std::is_same_v<F, Component>)
        mask |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<L, Component>)
        mask |= kHookLateUpdate;
    return mask;
}

template <class S>
unsigned StayHook(void (S::*)(Collider*)) {
    return std::is_same_v<S, Component> ? 0u : kHookTriggerStay;
}

}  // namespace engine

// Component's templates need the complete GameObject.
#include "engine/scene/GameObject.h"
