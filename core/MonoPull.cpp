/*
 * Hands out pooled scene objects by category name and takes them back. Init must run first, as it
 * builds the tables the other methods read: category order, instances with their handed-out flags,
 * and one template per category. Pop reuses a free instance or has Extend clone the template,
 * while Return clears the flag and switches the object off.
 */
#include "core/MonoPull.h"

#include "engine/platform/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(MonoPull)
void MonoPull::Reflect(engine::TypeBuilder<MonoPull>& r) {
    PEL_METHOD(r, Init);
}

void MonoPull::Init() {
    Instance = this;
    // Running Init again forgets which instances were handed out, and every listed one counts as
    // free.
    order_.clear();
    hash_.clear();
    aux_.clear();
    for (engine::Transform* category : transform()->children()) {
        const std::string& key = category->gameObject()->name;
        if (hash_.count(key) != 0) {
            engine::Log::Error("pool {}: category \"{}\" appears twice; the second is ignored",
                               gameObject()->path(), key);
            continue;
        }
        order_.push_back(key);
        std::vector<PullNode>& nodes = hash_[key];
        const auto& members = category->children();
        // A category with three children gives one template and two free instances. The template
        // stays out of the node list, so Pop never hands it out and Return doesn't recognise it.
        // An empty category is still listed, but its Pop fails in Extend.
        aux_[key] = members.empty() ? nullptr : members.front()->gameObject();
        for (size_t i = 1; i < members.size(); ++i)
            nodes.push_back({members[i]->gameObject(), false});
    }
}

engine::GameObject* MonoPull::Pop(const std::string& key) {
    auto it = hash_.find(key);
    if (it == hash_.end()) {
        engine::Log::Error("pool: no category \"{}\"", key);
        return nullptr;
    }
    PullNode* node = nullptr;
    for (PullNode& n : it->second) {
        // A destroyed instance leaves an empty handle in the list, which is passed over here.
        if (!n.active && n.obj) {
            node = &n;
            break;
        }
    }
    if (node == nullptr)
        node = Extend(key);
    if (node == nullptr)
        return nullptr;
    node->active = true;
    engine::GameObject* obj = node->obj.get();
    obj->SetActive(true);
    return obj;
}

// Adds the copy as not yet handed out; Pop sets the flag. The returned pointer goes into the
// vector, so it holds only until the next push_back there.
PullNode* MonoPull::Extend(const std::string& key) {
    engine::GameObject* templ = aux_[key].get();
    if (templ == nullptr) {
        engine::Log::Error("pool: category \"{}\" has no template", key);
        return nullptr;
    }
    engine::GameObject* copy =
        engine::Scene::Get().Instantiate(*templ, templ->transform()->parent());
    // The copy keeps the template's name, so a category's members all read alike.
    copy->name = templ->name;
    std::vector<PullNode>& nodes = hash_[key];
    nodes.push_back({copy, false});
    return &nodes.back();
}

// An unknown key, a null object or an object not listed under the key is ignored without a log
// line.
void MonoPull::Return(engine::GameObject* obj, const std::string& key) {
    auto it = hash_.find(key);
    if (it == hash_.end() || obj == nullptr)
        return;
    for (PullNode& n : it->second) {
        if (n.obj.get() == obj) {
            n.active = false;
            obj->SetActive(false);
            // One handed out to live elsewhere in the scene (a creature swims at the root)
            // comes back under its category.
            engine::GameObject* templ = aux_[key].get();
            // The category's transform isn't stored, so it is reached through the template's
            // parent. If the template is gone, the object is switched off where it is.
            engine::Transform* category = templ != nullptr ? templ->transform()->parent() : nullptr;
            if (category != nullptr && obj->transform()->parent() != category)
                obj->transform()->SetParent(category, true);
            return;
        }
    }
}

void MonoPull::Return(engine::GameObject* obj) {
    if (obj == nullptr)
        return;
    for (const std::string& key : order_) {
        for (const PullNode& n : hash_[key]) {
            if (n.obj.get() == obj) {
                Return(obj, key);
                return;
            }
        }
    }
}

// The result points into order_, so it dangles once Init runs again. The at() calls can't throw,
// because Init gives each key in order_ an entry in hash_.
const std::string* MonoPull::KeyOf(const engine::GameObject* obj) const {
    if (obj == nullptr)
        return nullptr;
    for (const std::string& key : order_) {
        for (const PullNode& n : hash_.at(key)) {
            if (n.obj.get() == obj)
                return &key;
        }
    }
    return nullptr;
}

const std::vector<PullNode>* MonoPull::Nodes(const std::string& key) const {
    auto it = hash_.find(key);
    return it != hash_.end() ? &it->second : nullptr;
}

}  // namespace pelagic
