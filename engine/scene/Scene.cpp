/*
 * Keeps the tree of game objects and drives their components from creation to removal. objects_
 * owns each object, while roots_ and the children_ vectors hold plain pointers that give the tree
 * its shape. A component passes through Activate and MakeLive, waits in pending_starts_, and joins
 * the per-frame hook lists once RunPendingStarts has called its Start. Destroy, LoadScene and
 * LoadSceneAsync only record a request, and EndOfFrame carries it out, so that work does not free
 * components while RunList walks a list. Code that calls back into components holds handles and
 * checks them again, since a callback may change the tree.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"

namespace engine {

Scene& Scene::Get() {
    static Scene* scene = new Scene();  // lives for the whole run
    return *scene;
}

// ---- Creation ------------------------------------------------------------------------------

GameObject* Scene::CreateGameObject(std::string object_name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = object.get();
    go->name = std::move(object_name);
    go->scene_ = this;
    objects_.push_back(std::move(object));
    go->components_.push_back(Transform::StaticType().create());
    go->transform_ = static_cast<Transform*>(go->components_.back().get());
    // Both back pointers are set before RegisterComponent, which reads game_object_ and looks at
    // its transform_.
    go->transform_->game_object_ = go;
    go->transform_->transform_ = go->transform_;
    RegisterComponent(go->transform_);
    if (parent != nullptr) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    } else {
        roots_.push_back(go);
    }
    // With staging_ set, the object is linked into the tree but its activation flag is not worked
    // out and nothing is woken here. WakeSubtrees does both later for the roots it is given.
    if (staging_)
        return go;
    bool parent_active = parent == nullptr || parent->gameObject()->activeInHierarchy();
    go->active_in_hierarchy_ = go->active_self_ && parent_active;
    if (go->active_in_hierarchy_)
        Activate(go->transform_);
    return go;
}

// Numbers a component in order of registration. SortAndCompact uses that number to break ties
// between equal execution orders. Activation follows at once only if the object is already active
// and not being staged.
void Scene::RegisterComponent(Component* c) {
    c->sequence_ = next_sequence_++;
    GameObject* go = c->game_object_;
    if (!staging_ && go->active_in_hierarchy_ && go->transform_ != nullptr)
        Activate(c);
}

// ---- Activation ----------------------------------------------------------------------------

void Scene::Activate(Component* c) {
    if (c->destroying_)
        return;
    // The flag is set before the call, so an Activate made from inside Awake cannot run Awake
    // twice. enabled_ is not tested here: a disabled component on an active object still gets its
    // Awake, and only MakeLive holds it back.
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    MakeLive(c);
}

// Moves a component to the live state if it is enabled, not being destroyed and on an active
// object. One that has not started is queued for Start, and one that has goes straight back into
// the hook lists.
void Scene::MakeLive(Component* c) {
    if (c->live_ || !c->enabled_ || c->destroying_ || !c->game_object_->active_in_hierarchy_) {
        return;
    }
    // Set before OnEnable, so a nested call returns at the test above, and a Deactivate from
    // within OnEnable finds the component live and can undo it.
    c->live_ = true;
    c->OnEnable();
    if (!c->live_)
        return;  // switched itself off
    if (!c->started_) {
        // A component switched off and on again before its Start keeps its one place in the queue.
        if (!c->start_pending_) {
            c->start_pending_ = true;
            pending_starts_.emplace_back(c);
        }
    } else {
        AddToLists(c);
    }
}

// Undoes MakeLive, and does nothing for a component that is not live, so OnDisable runs only after
// a matching OnEnable. List entries stay where they are and are just counted as dead, because this
// may run while RunList is walking that same vector.
void Scene::Deactivate(Component* c) {
    if (c->live_) {
        c->live_ = false;
        for (HookList* list : {&update_, &fixed_update_, &late_update_}) {
            if (c->in_lists_ & list->bit)
                ++list->dead;
        }
        c->OnDisable();
    }
}

void Scene::OnEnabledChanged(Component* c) {
    if (!c->game_object_->active_in_hierarchy_)
        return;
    if (c->enabled_) {
        Activate(c);
    } else {
        Deactivate(c);
    }
}

// Works out an object's effective state again and passes a change down to its children. The walk
// stops where the result is unchanged: if a parent turns active but a child's active_self_ is
// false, the child stays inactive and its own children are not visited.
void Scene::OnActiveChanged(GameObject* object) {
    Transform* parent = object->transform_->parent_;
    bool parent_active = parent == nullptr || parent->gameObject()->active_in_hierarchy_;
    bool now = object->active_self_ && parent_active;
    if (now == object->active_in_hierarchy_)
        return;
    object->active_in_hierarchy_ = now;
    // Handles, because callbacks below may restructure the hierarchy.
    std::vector<Handle<Component>> components;
    for (const auto& c : object->components_)
        components.emplace_back(c.get());
    for (const Handle<Component>& h : components) {
        Component* c = h.get();
        // An earlier callback in this loop may have removed the component or switched the object
        // back. In that case the nested call has already dealt with the rest.
        if (c == nullptr || c->game_object_->active_in_hierarchy_ != now)
            continue;
        if (now) {
            Activate(c);
        } else {
            Deactivate(c);
            // Deactivating the object stops the component's routines even if the component was
            // disabled. Disabling only the component, through OnEnabledChanged, leaves them
            // running.
            RoutineScheduler::Get().StopAll(c);
        }
    }
    std::vector<Handle<GameObject>> children;
    for (Transform* child : object->transform_->children_)
        children.emplace_back(child->gameObject());
    for (const Handle<GameObject>& h : children) {
        GameObject* child = h.get();
        // A callback may have moved the child elsewhere, and then its state no longer depends on
        // this object.
        if (child != nullptr && child->transform_->parent_ == object->transform_) {
            OnActiveChanged(child);
        }
    }
}

// Wakes trees that were built without running callbacks. Components on inactive objects are left
// out, and OnActiveChanged wakes them when their object first becomes active.
void Scene::WakeSubtrees(const std::vector<GameObject*>& subtree_roots) {
    // Flags first, so a component's Awake sees the whole tree's activation state.
    std::vector<Component*> order;
    std::function<void(GameObject*, bool)> walk = [&](GameObject* go, bool parent_active) {
        go->active_in_hierarchy_ = go->active_self_ && parent_active;
        if (go->active_in_hierarchy_) {
            for (const auto& c : go->components_)
                order.push_back(c.get());
        }
        for (Transform* child : go->transform_->children_) {
            walk(child->gameObject(), go->active_in_hierarchy_);
        }
    };
    for (GameObject* root : subtree_roots) {
        Transform* parent = root->transform_->parent_;
        walk(root, parent == nullptr || parent->gameObject()->active_in_hierarchy_);
    }
    // The sort is stable, so equal execution orders keep the walk's order, with parents before
    // their children. With parent A at 0, child B at 0 and child C at -10, Awake runs as C, A, B.
    std::stable_sort(order.begin(), order.end(), [](const Component* a, const Component* b) {
        return a->GetType().executionOrder < b->GetType().executionOrder;
    });
    std::vector<Handle<Component>> handles(order.begin(), order.end());
    for (const Handle<Component>& h : handles) {
        Component* c = h.get();
        // The Awake of an earlier component may have deactivated this one's object since the list
        // was made.
        if (c == nullptr || !c->game_object_->active_in_hierarchy_)
            continue;
        Activate(c);
    }
}

// ---- Frame phases --------------------------------------------------------------------------

void Scene::RunPendingStarts() {
    // Repeats until the queue is empty, so a component made live by another's Start gets its own
    // Start in this same call. Swapping the queue out lets callbacks append to pending_starts_
    // without disturbing the batch being walked.
    while (!pending_starts_.empty()) {
        std::vector<Handle<Component>> batch;
        batch.swap(pending_starts_);
        std::vector<Component*> live;
        for (const Handle<Component>& h : batch) {
            if (Component* c = h.get()) {
                // Cleared before any Start runs, so a component found switched off below can be
                // queued again by MakeLive.
                c->start_pending_ = false;
                live.push_back(c);
            }
        }
        std::stable_sort(live.begin(), live.end(), [](const Component* a, const Component* b) {
            return a->GetType().executionOrder < b->GetType().executionOrder;
        });
        std::vector<Handle<Component>> handles(live.begin(), live.end());
        for (const Handle<Component>& h : handles) {
            Component* c = h.get();
            // If an earlier Start switches this component off and on, it is queued a second time
            // while still in this batch. It starts now, and the second entry is dropped here.
            if (c == nullptr || c->started_)
                continue;
            if (!c->live_)
                continue;  // starts when it is next enabled
            c->started_ = true;
            c->Start();
            if (c->live_)
                AddToLists(c);
        }
    }
}

// Enters a started component in each list whose bit is set in its type's hooks. in_lists_ records
// where it already has an entry, which keeps entries from being doubled.
void Scene::AddToLists(Component* c) {
    unsigned hooks = c->GetType().hooks;
    int order = c->GetType().executionOrder;
    for (HookList* list : {&update_, &fixed_update_, &late_update_}) {
        if (!(hooks & list->bit))
            continue;
        if (c->in_lists_ & list->bit) {
            if (list->dead > 0)
                --list->dead;  // its entry is live again
            continue;
        }
        // Comparing with the last entry is enough to notice an append that breaks the order. After
        // entries of order 0 and 5, adding 5 needs no sort, while adding -1 sets the flag because
        // 5 > -1.
        if (!list->items.empty() && list->items.back()->GetType().executionOrder > order) {
            list->needs_sort = true;
        }
        list->items.push_back(c);
        c->in_lists_ |= list->bit;
    }
}

void Scene::SortAndCompact(HookList& list) {
    // Dead entries are cheap to skip, so they are cleared out only when they make up at least half
    // the list. With 10 entries, 4 dead ones stay (8 < 10), and a fifth brings on the cleanup (10
    // >= 10).
    if (list.dead > 0 && list.dead * 2 >= list.items.size()) {
        auto keep = std::remove_if(list.items.begin(), list.items.end(), [&](Component* c) {
            if (c->live_)
                return false;
            // Without clearing the bit, AddToLists would later take the component as still listed
            // and it would never be called again.
            c->in_lists_ &= ~list.bit;
            return true;
        });
        list.items.erase(keep, list.items.end());
        list.dead = 0;
    }
    if (list.needs_sort) {
        std::stable_sort(list.items.begin(), list.items.end(),
                         [](const Component* a, const Component* b) {
                             int oa = a->GetType().executionOrder, ob = b->GetType().executionOrder;
                             return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
                         });
        list.needs_sort = false;
    }
}

template <class F>
void Scene::RunList(HookList& list, F call) {
    // Sorting and compacting happen only here, before the walk. Hooks may then append or mark
    // entries dead, but the positions up to count stay put.
    SortAndCompact(list);
    iterating_ = true;
    // Entries added meanwhile wait for the next frame; removed ones are skipped by their flag.
    // Thousands of creatures' components lie wherever they were allocated: the component a few
    // entries ahead is fetched, and the transform of a nearer one, while this one runs.
    constexpr size_t kAhead = 8;
    const size_t count = list.items.size();
    // (The list may grow meanwhile: it is read afresh every time.)
    const std::vector<Component*>& items = list.items;
    for (size_t i = 0; i < count; ++i) {
        // At i = 0 this fetches the component at entry 16 and the transform of entry 8. Reading
        // transform_ needs the component's own memory, which was requested 8 steps earlier. The
        // second fetch of each pair covers the next 64 bytes.
        if (i + 2 * kAhead < count) {
            const char* ahead = reinterpret_cast<const char*>(items[i + 2 * kAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        if (i + kAhead < count) {
            const char* t = reinterpret_cast<const char*>(items[i + kAhead]->transform_);
            __builtin_prefetch(t);
            __builtin_prefetch(t + 64);
        }
        Component* c = items[i];
        if (c->live_)
            call(c);
    }
    iterating_ = false;
}

void Scene::RunFixedUpdate() {
    RunList(fixed_update_, [](Component* c) { c->FixedUpdate(); });
}
void Scene::RunUpdate() {
    RunList(update_, [](Component* c) { c->Update(); });
}
void Scene::RunLateUpdate() {
    RunList(late_update_, [](Component* c) { c->LateUpdate(); });
}

// ---- Destruction ---------------------------------------------------------------------------

void Scene::Destroy(GameObject* object, float delay) {
    if (object == nullptr || object->destroying_)
        return;
    if (delay > 0.0f) {
        timed_destroys_.push_back({Handle<Object>(object), Time::timeAsDouble + delay});
        return;
    }
    pending_destroys_.emplace_back(object);
}

void Scene::Destroy(Component* component, float delay) {
    if (component == nullptr || component->destroying_)
        return;
    // The rest of the scene code follows transform_ without a null test, so an object must keep
    // its transform for as long as it exists.
    if (component == component->game_object_->transform_) {
        PEL_ASSERT(false, "a transform is destroyed with its object");
        return;
    }
    if (delay > 0.0f) {
        timed_destroys_.push_back({Handle<Object>(component), Time::timeAsDouble + delay});
        return;
    }
    pending_destroys_.emplace_back(component);
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr)
        return;
    // UnloadCurrent tests persistent_ on roots only, so the mark goes on the root. Calling this
    // for a deeply nested child therefore keeps its whole tree.
    object->transform_->root()->gameObject()->persistent_ = true;
}

// An object is listed either in its parent's children_ or in roots_. Taking it out of that one
// list before FreeObject leaves no pointer to freed memory in the tree.
void Scene::DetachFromParent(GameObject* object) {
    Transform* t = object->transform_;
    if (t->parent_ != nullptr) {
        auto& siblings = t->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        t->parent_ = nullptr;
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    }
}

// Removes a whole subtree in separate passes: mark, OnDisable for all, OnDestroy for all, then
// free. During both rounds of callbacks the objects of the subtree still exist, so components can
// reach each other.
void Scene::DestroyNow(GameObject* object) {
    // Mark the whole subtree first: callbacks below must already see it as going.
    std::vector<GameObject*> subtree;
    std::function<void(GameObject*)> collect = [&](GameObject* go) {
        subtree.push_back(go);
        for (Transform* child : go->transform_->children_)
            collect(child->gameObject());
    };
    collect(object);
    for (GameObject* go : subtree) {
        go->destroying_ = true;
        for (const auto& c : go->components_)
            c->destroying_ = true;
    }
    std::vector<Handle<Component>> components;
    for (GameObject* go : subtree) {
        for (const auto& c : go->components_)
            components.emplace_back(c.get());
    }
    for (const Handle<Component>& h : components) {
        if (Component* c = h.get())
            Deactivate(c);
    }
    for (const Handle<Component>& h : components) {
        Component* c = h.get();
        if (c == nullptr)
            continue;
        RoutineScheduler::Get().StopAll(c);
        RoutineScheduler::Get().CancelAllInvokes(c);
        // A component that never had its Awake, such as one on an object that was never active,
        // gets no OnDestroy either.
        if (c->awoken_)
            c->OnDestroy();
    }
    DetachFromParent(object);
    FreeObject(object);
}

void Scene::FreeObject(GameObject* object) {
    // Children first; none of this runs game code.
    while (!object->transform_->children_.empty()) {
        Transform* child = object->transform_->children_.back();
        object->transform_->children_.pop_back();
        child->parent_ = nullptr;
        FreeObject(child->gameObject());
    }
    for (const auto& c : object->components_) {
        // The hook lists hold raw pointers, so an entry must go before its component is freed. If
        // it had been counted as dead by Deactivate, that count goes down with it.
        for (HookList* list : {&update_, &fixed_update_, &late_update_}) {
            if (c->in_lists_ & list->bit) {
                auto& items = list->items;
                auto it = std::find(items.begin(), items.end(), c.get());
                if (it != items.end()) {
                    if (!c->live_ && list->dead > 0)
                        --list->dead;
                    items.erase(it);
                }
            }
        }
        c->live_ = false;
    }
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&](const std::unique_ptr<GameObject>& p) { return p.get() == object; });
    PEL_ASSERT(it != objects_.end(), "object belongs to this scene");
    if (it != objects_.end()) {
        // The object is moved out first, and the last entry fills the gap, so nothing has to be
        // shifted. Its destructor runs only once objects_ is whole again. This changes the order
        // of objects_, so it says nothing about creation order.
        std::unique_ptr<GameObject> doomed = std::move(*it);
        *it = std::move(objects_.back());
        objects_.pop_back();
        doomed.reset();
    }
}

// The same sequence as DestroyNow for a single component. The list entries go before comps.erase,
// which frees the component.
void Scene::DestroyComponentNow(Component* c) {
    c->destroying_ = true;
    Deactivate(c);
    RoutineScheduler::Get().StopAll(c);
    RoutineScheduler::Get().CancelAllInvokes(c);
    if (c->awoken_)
        c->OnDestroy();
    GameObject* go = c->game_object_;
    for (HookList* list : {&update_, &fixed_update_, &late_update_}) {
        if (c->in_lists_ & list->bit) {
            auto& items = list->items;
            items.erase(std::remove(items.begin(), items.end(), c), items.end());
        }
    }
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != comps.end())
        comps.erase(it);
}

// Runs no OnDisable, no OnDestroy and no routine cleanup, so it fits only trees in which nothing
// has been activated.
void Scene::DiscardUnwoken(GameObject* object) {
    DetachFromParent(object);
    FreeObject(object);
}

// Carries out the frame's queued work in a fixed order: timed destroys that are due, all other
// destroys, a requested scene load, then one step of an async load.
void Scene::EndOfFrame() {
    if (!timed_destroys_.empty()) {
        std::vector<TimedDestroy> due;
        // Entries still waiting move to the front and due ones to the back, both in their old
        // order. The small margin absorbs rounding: at time 2.0, an entry due at 2.0000005 goes
        // now and one due at 2.1 stays.
        auto keep = std::stable_partition(
            timed_destroys_.begin(), timed_destroys_.end(),
            [](const TimedDestroy& d) { return d.due > Time::timeAsDouble + 1e-6; });
        due.assign(keep, timed_destroys_.end());
        timed_destroys_.erase(keep, timed_destroys_.end());
        for (const TimedDestroy& d : due) {
            if (d.target)
                pending_destroys_.push_back(d.target);
        }
    }
    // Destroy callbacks may destroy more; keep going until nothing is left.
    while (!pending_destroys_.empty()) {
        std::vector<Handle<Object>> batch;
        batch.swap(pending_destroys_);
        for (const Handle<Object>& h : batch) {
            Object* o = h.get();
            if (o == nullptr)
                continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                if (!go->destroying_)
                    DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (!c->destroying_)
                    DestroyComponentNow(c);
            }
        }
    }
    if (!pending_load_.empty()) {
        // The name is taken out before loading, so a LoadScene called from an Awake in the new
        // scene is kept for the next EndOfFrame.
        std::string scene_name = std::move(pending_load_);
        pending_load_.clear();
        if (auto result = LoadSceneNow(scene_name); !result) {
            Log::Error("{}", result.error());
        }
    }
    if (async_load_)
        StepAsyncLoad();
}

// ---- Lookup --------------------------------------------------------------------------------

GameObject* Scene::FindPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->name != first || root->destroying_)
            continue;
        if (slash == std::string_view::npos)
            return root;
        if (Transform* t = root->transform_->Find(path.substr(slash + 1)))
            return t->gameObject();
    }
    return nullptr;
}

// Returns the first match in tree order. Each call collects the objects into a new vector, so its
// cost grows with the scene.
GameObject* Scene::FindByName(std::string_view object_name, bool include_inactive) const {
    for (GameObject* go : AllObjects(include_inactive)) {
        if (go->name == object_name && !go->destroying_)
            return go;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::AllObjects(bool include_inactive) const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        // Descendants of an inactive object are inactive too, so the whole branch can be skipped.
        if (!include_inactive && !go->active_in_hierarchy_)
            return;
        out.push_back(go);
        for (Transform* child : go->transform_->children_)
            walk(child->gameObject());
    };
    for (GameObject* root : roots_)
        walk(root);
    return out;
}

// ---- Instantiate ---------------------------------------------------------------------------

GameObject* Scene::CloneTree(const GameObject& original, Transform* parent, CloneContext& cc,
                             std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto object = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = object.get();
    go->name = original.name;
    go->tag = original.tag;
    go->layer = original.layer;
    go->active_self_ = original.active_self_;
    go->scene_ = this;
    objects_.push_back(std::move(object));
    cc.Add(&original, go);
    for (const auto& source : original.components_) {
        if (source->destroying_)
            continue;
        go->components_.push_back(source->GetType().create());
        Component* copy = go->components_.back().get();
        copy->game_object_ = go;
        copy->enabled_ = source->enabled_;
        // Numbered directly and not through RegisterComponent, which could activate the component
        // before its fields are filled in.
        copy->sequence_ = next_sequence_++;
        cc.Add(source.get(), copy);
        pairs.emplace_back(source.get(), copy);
        if (source.get() == original.transform_)
            go->transform_ = static_cast<Transform*>(copy);
    }
    // A second pass, because the copied transform is known only once the loop above has reached
    // it.
    for (const auto& c : go->components_)
        c->transform_ = go->transform_;
    if (parent != nullptr) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    }
    for (Transform* child : original.transform_->children_) {
        if (!child->gameObject()->destroying_)
            CloneTree(*child->gameObject(), go->transform_, cc, pairs);
    }
    return go;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    CloneContext cc;
    std::vector<std::pair<const Component*, Component*>> pairs;
    // A copy without a parent takes the original's world pose as its local one. If the original
    // sits at (1,0,0) under an unrotated, unscaled parent at (5,0,0), the copy is placed at
    // (6,0,0). With a parent given, the copied local values stand, so it sits at (1,0,0) relative
    // to that parent.
    Vector3 world_position = original.transform_->position();
    Quaternion world_rotation = original.transform_->rotation();
    GameObject* copy = CloneTree(original, parent, cc, pairs);
    for (const auto& [source, target] : pairs) {
        CopyFields(source->GetType(), static_cast<const void*>(source), static_cast<void*>(target),
                   cc);
    }
    copy->name = original.name + "(Clone)";
    if (parent == nullptr) {
        roots_.push_back(copy);
        copy->transform_->localPosition = world_position;
        copy->transform_->localRotation = world_rotation;
        copy->transform_->localScale = original.transform_->lossyScale();
    }
    WakeSubtrees({copy});
    return copy;
}

GameObject* Scene::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    // Placed before it wakes, so Awake and OnEnable see the final pose.
    CloneContext cc;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* copy = CloneTree(original, parent, cc, pairs);
    for (const auto& [source, target] : pairs) {
        CopyFields(source->GetType(), static_cast<const void*>(source), static_cast<void*>(target),
                   cc);
    }
    copy->name = original.name + "(Clone)";
    if (parent == nullptr)
        roots_.push_back(copy);
    copy->transform_->SetPosition(position);
    copy->transform_->SetRotation(rotation);
    WakeSubtrees({copy});
    return copy;
}

// ---- Scene loading -------------------------------------------------------------------------

void Scene::UnloadCurrent(const std::vector<GameObject*>& keep) {
    std::vector<Handle<GameObject>> doomed;
    for (GameObject* root : roots_) {
        if (root->persistent_)
            continue;
        if (std::find(keep.begin(), keep.end(), root) != keep.end())
            continue;
        doomed.emplace_back(root);
    }
    unloading_ = true;
    for (const Handle<GameObject>& h : doomed) {
        if (GameObject* go = h.get(); go != nullptr && !go->destroying_)
            DestroyNow(go);
    }
    unloading_ = false;
    // pending_starts_ is left alone, since components of persistent objects may still be waiting
    // there. Handles to freed components come back null and are skipped.
    pending_destroys_.clear();
    timed_destroys_.clear();
    for (EngineSystem* system : EngineSystems::All())
        system->OnSceneUnloaded();
}

// Unlike UnloadCurrent, this also removes persistent objects and drops queued starts, scene loads
// and routines.
void Scene::Clear() {
    std::vector<Handle<GameObject>> doomed(roots_.begin(), roots_.end());
    unloading_ = true;
    for (const Handle<GameObject>& h : doomed) {
        if (GameObject* go = h.get(); go != nullptr && !go->destroying_)
            DestroyNow(go);
    }
    unloading_ = false;
    pending_destroys_.clear();
    timed_destroys_.clear();
    pending_starts_.clear();
    pending_load_.clear();
    async_load_.reset();
    RoutineScheduler::Get().Clear();
    for (EngineSystem* system : EngineSystems::All())
        system->OnSceneUnloaded();
    name_.clear();
}

// Only the latest name is kept, so a second call in the same frame replaces the first. A failure
// reaches the log from EndOfFrame, not the caller.
void Scene::LoadScene(std::string scene_name) {
    pending_load_ = std::move(scene_name);
}

namespace {
std::filesystem::path ScenePath(const std::string& scene_name) {
    return Assets::Resolve("scenes/" + scene_name + ".json");
}

// Scenes are loaded by name ("game", "menu"): letters, digits, "_" and "-", so a name from a
// script or a button can never reach a file outside the scenes folder.
Result<void> CheckSceneName(const std::string& scene_name) {
    // Accepts 1 to 64 characters: "level_1-b" passes, while "a/b" and "a.b" are refused. The cast
    // matters because std::isalnum is undefined for negative char values.
    const bool plain =
        !scene_name.empty() && scene_name.size() <= 64 &&
        std::all_of(scene_name.begin(), scene_name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
        });
    if (!plain) {
        return Error{"cannot load scene \"" + scene_name +
                     "\": a scene name is letters, digits, \"_\" and \"-\""};
    }
    return Ok();
}

}  // namespace

Result<void> Scene::LoadSceneNow(const std::string& scene_name) {
    if (auto named = CheckSceneName(scene_name); !named)
        return named;
    auto path = ScenePath(scene_name);
    auto text = ReadTextFile(path, FileKind::Scene);
    if (!text)
        return Error{"cannot load scene \"" + scene_name + "\": " + text.error()};
    return LoadText(text.value(), path.string(), scene_name);
}

// The name is not put through CheckSceneName here, as no path is built from it. LoadText just
// stores it in name_.
Result<void> Scene::LoadSceneFromText(const std::string& json_text, const std::string& file,
                                      const std::string& scene_name) {
    return LoadText(json_text, file, scene_name);
}

Result<void> Scene::LoadSceneFromFile(const std::string& path, const std::string& scene_name) {
    auto text = ReadTextFile(path, FileKind::Scene);
    if (!text)
        return Error{text.error()};
    return LoadText(text.value(), path, scene_name);
}

Result<void> Scene::LoadText(const std::string& text, const std::string& file,
                             const std::string& scene_name) {
    // Build and check the new scene first: bad content keeps the scene that is running.
    auto parsed = SceneLoader::Parse(text, file);
    if (!parsed)
        return Error{parsed.error()};
    auto built = SceneLoader::Build(parsed.value(), file, *this);
    if (!built)
        return Error{built.error()};
    // The new roots already stand beside the old ones, so they are passed as the ones to keep.
    // Waking comes last, so each Awake in the new scene finds the old one unloaded and name_
    // already changed.
    UnloadCurrent(built.value());
    name_ = scene_name;
    WakeSubtrees(built.value());
    return Ok();
}

// Nothing is read until the next EndOfFrame. The operation is shared with the caller, so it can
// still be queried after async_load_ is reset.
std::shared_ptr<AsyncOperation> Scene::LoadSceneAsync(std::string scene_name) {
    auto op = std::make_shared<AsyncOperation>();
    async_load_ = std::make_unique<AsyncLoad>();
    async_load_->scene_name = std::move(scene_name);
    async_load_->op = op;
    return op;
}

// Spreads a load over three EndOfFrame calls on the calling thread, with progress going 0.3, 0.6,
// 1.0. The caller learns the outcome from isDone and error.
void Scene::StepAsyncLoad() {
    AsyncLoad& load = *async_load_;
    auto fail = [&](std::string message) {
        Log::Error("{}", message);
        load.op->error = std::move(message);
        load.op->isDone = true;
        // Must come last, because load refers to the object being released.
        async_load_.reset();
    };
    // One step a frame: read, parse and check, then build and wake.
    switch (load.step++) {
        case 0: {
            if (auto named = CheckSceneName(load.scene_name); !named)
                return fail(named.error());
            auto text = ReadTextFile(ScenePath(load.scene_name), FileKind::Scene);
            if (!text)
                return fail("cannot load scene \"" + load.scene_name + "\": " + text.error());
            load.text = std::move(text.value());
            load.op->progress = 0.3f;
            return;
        }
        case 1: {
            // Only checks that the text parses, so bad content ends the load here. The result is
            // dropped, and LoadText parses the text again in the final step.
            auto parsed = SceneLoader::Parse(load.text, ScenePath(load.scene_name).string());
            if (!parsed)
                return fail(parsed.error());
            load.op->progress = 0.6f;
            return;
        }
        default: {
            auto result = LoadText(load.text, ScenePath(load.scene_name).string(), load.scene_name);
            if (!result)
                return fail(result.error());
            load.op->progress = 1.0f;
            load.op->isDone = true;
            async_load_.reset();
            return;
        }
    }
}

}  // namespace engine
