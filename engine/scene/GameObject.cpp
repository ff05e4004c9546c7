/*
 * Implements an object's activation, its component list and the lookups by name, path, tag and
 * type. New components are linked to the object and then registered with the scene, while the
 * static finders query the current scene and return active objects only.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace engine {

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
    if (active_self_ == value)
        return;
    active_self_ = value;
    if (scene_ != nullptr)
        scene_->OnActiveChanged(this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    PEL_ASSERT(type.create, "component type cannot be created");
    if (!type.create)
        return nullptr;
    components_.push_back(type.create());
    Component* c = components_.back().get();
    // Both back pointers are set before registration, so the scene receives a component that
    // already knows its object.
    c->game_object_ = this;
    c->transform_ = transform_;
    scene_->RegisterComponent(c);
    return c;
}

Component* GameObject::GetComponent(std::string_view type_name) const {
    for (const auto& c : components_) {
        if (c->destroying_)
            continue;
        // Climbs the base chain, so asking for a base type's name also finds a derived component.
        for (const TypeInfo* t = &c->GetType(); t != nullptr; t = t->base) {
            if (t->name == type_name)
                return c.get();
        }
    }
    return nullptr;
}

int GameObject::SendMessage(std::string_view method, const nlohmann::json* argument) const {
    // Components added by a receiver are not called by this message.
    std::vector<Handle<Component>> targets;
    for (const auto& c : components_)
        targets.emplace_back(c.get());
    int called = 0;
    // Handles are resolved just before each call, so a component destroyed by an earlier receiver
    // is skipped. The result counts components that have the method.
    for (const Handle<Component>& h : targets) {
        Component* c = h.get();
        if (c == nullptr || c->destroying_)
            continue;
        if (c->CallMethod(method, argument))
            ++called;
    }
    return called;
}

std::string GameObject::path() const {
    return transform_->path();
}

bool GameObject::VisitDepthFirstImpl(bool include_inactive, bool (*visit)(const GameObject&, void*),
                                     void* context) const {
    // An inactive object hides its whole subtree, yet returns true so that its siblings are still
    // visited; false means the visitor asked to stop.
    if (!include_inactive && !active_in_hierarchy_)
        return true;
    if (!visit(*this, context))
        return false;
    for (Transform* child : transform_->children()) {
        if (!child->gameObject()->VisitDepthFirstImpl(include_inactive, visit, context)) {
            return false;
        }
    }
    return true;
}

GameObject* GameObject::Find(std::string_view name_or_path) {
    Scene& scene = Scene::Get();
    // A slash selects the path lookup, as in "Reef/Crab". That result is checked for activity
    // here, so an inactive match gives null.
    if (name_or_path.find('/') != std::string_view::npos) {
        GameObject* found = scene.FindPath(name_or_path);
        return found != nullptr && found->activeInHierarchy() ? found : nullptr;
    }
    return scene.FindByName(name_or_path, false);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : Scene::Get().AllObjects(false)) {
        // Objects awaiting destruction can still be listed, so they are filtered out here.
        if (go->tag == tag && !go->destroying_)
            return go;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : Scene::Get().AllObjects(false)) {
        if (go->tag == tag && !go->destroying_)
            out.push_back(go);
    }
    return out;
}

}  // namespace engine
