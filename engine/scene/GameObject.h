// A thing in the scene: name, tag, layer, activation, a transform, its components and children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31, named in assets/layers.json

    ~GameObject() override;

    bool activeSelf() const { return active_self_; }
    bool activeInHierarchy() const { return active_in_hierarchy_; }
    // Switching off runs OnDisable on the live components below and stops their routines;
    // switching on wakes them (Awake the first time, OnEnable) and schedules Start.
    void SetActive(bool value);

    Transform* transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    bool isDestroying() const { return destroying_; }

    template <class T>
    T* AddComponent() {
        // A subclass without its own PEL_COMPONENT would be made as its base (and miss the hooks
        // it overrides, such as OnTriggerStay).
        static_assert(std::is_same_v<typename T::PelSelf, T>, "declare T with PEL_COMPONENT(T)");
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroying_)
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroying_) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool include_inactive = false) const {
        T* found = nullptr;
        VisitDepthFirst(include_inactive, [&](const GameObject& go) {
            if (found == nullptr)
                found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
        std::vector<T*> out;
        VisitDepthFirst(include_inactive, [&](const GameObject& go) {
            for (T* t : go.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    Component* GetComponent(std::string_view type_name) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool CompareTag(std::string_view other) const { return tag == other; }

    // Calls the method registered under `method` on every component of this object that has
    // one, in component order. Returns how many were called.
    int SendMessage(std::string_view method, const nlohmann::json* argument = nullptr) const;

    // Hierarchy path from the root, names joined by "/".
    std::string path() const;

    // Active objects only, like the game expects: by name, or by a path when it holds "/".
    static GameObject* Find(std::string_view name_or_path);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    friend class SceneBuilder;

    GameObject() = default;

    // `visit` returns false to stop.
    template <class F>
    bool VisitDepthFirst(bool include_inactive, F&& visit) const {
        return VisitDepthFirstImpl(
            include_inactive,
            [](const GameObject& go, void* f) { return (*static_cast<F*>(f))(go); },
            const_cast<void*>(static_cast<const void*>(&visit)));
    }
    bool VisitDepthFirstImpl(bool include_inactive, bool (*visit)(const GameObject&, void*),
                             void* context) const;

    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool destroying_ = false;
    bool persistent_ = false;  // survives scene loads
};

}  // namespace engine

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return game_object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool include_inactive) const {
    return game_object_->GetComponentInChildren<T>(include_inactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return game_object_->GetComponents<T>();
}

}  // namespace engine

#include "engine/scene/Transform.h"
