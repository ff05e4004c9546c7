// The world: owns every game object, runs the lifecycle and the per-frame hooks, destroys at the
// end of the frame and loads scenes by name. There is one for the whole run; loading a scene ends
// every object of the previous one except those marked to survive scene loads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Result.h"
#include "engine/scene/GameObject.h"

namespace engine {

// A scene loaded in the background, a step per frame.
struct AsyncOperation {
    float progress = 0.0f;  // 0..1; 1 once the new scene is awake
    bool isDone = false;
    std::string error;  // set when the load failed; the previous scene is then kept
};

class Scene {
public:
    static Scene& Get();

    // Name of the scene loaded last ("menu", "intro", "game"), or "" before any.
    const std::string& name() const { return name_; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Copies a template subtree: field values are copied, references into the subtree point at
    // the copy, references outside keep their target. The copy wakes at once when active.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);

    // Takes effect at the end of the frame (or after `delay` seconds of game time).
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component, float delay = 0.0f);
    // Root objects marked this way survive scene loads.
    void DontDestroyOnLoad(GameObject* object);

    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    // Finds by "/"-separated path of names from a root; inactive objects included.
    GameObject* FindPath(std::string_view path) const;
    // First object by name, depth first over the roots.
    GameObject* FindByName(std::string_view name, bool include_inactive) const;
    // Every object, depth first in hierarchy order.
    std::vector<GameObject*> AllObjects(bool include_inactive = true) const;

    // Scene loading. LoadScene takes effect at the end of the current frame; LoadSceneNow at
    // once (tests, the runner). An unloadable scene keeps the current one and reports why.
    void LoadScene(std::string scene_name);
    Result<void> LoadSceneNow(const std::string& scene_name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string scene_name);
    // Loads a scene from JSON text or a file (tests and tools); `file` names it in messages.
    Result<void> LoadSceneFromText(const std::string& json_text, const std::string& file,
                                   const std::string& scene_name = "test");
    Result<void> LoadSceneFromFile(const std::string& path, const std::string& scene_name);
    // Ends every object, persistent ones too (tests, shutdown).
    void Clear();

    // ---- Frame phases, in the order the frame loop calls them ----
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Destroys what is due and carries out a requested scene load.
    void EndOfFrame();

    // Called by GameObject / Component / the loader.
    void OnActiveChanged(GameObject* object);
    void OnEnabledChanged(Component* component);
    void RegisterComponent(Component* component);
    // Wakes freshly built subtrees: Awake and OnEnable in hierarchy order, execution order first.
    void WakeSubtrees(const std::vector<GameObject*>& roots);
    // Removes objects that never woke (a failed load) without any callback.
    void DiscardUnwoken(GameObject* object);
    // While staging, new objects and components do not wake (the loader builds whole trees
    // first and wakes them together).
    void SetStaging(bool staging) { staging_ = staging; }
    bool staging() const { return staging_; }
    // True while a scene unload or Clear destroys its objects one root after another (physics
    // sends no exits then: every object of the unload is going anyway).
    bool unloading() const { return unloading_; }

private:
    friend class Transform;
    Scene() = default;
    struct HookList {
        unsigned bit = 0;
        std::vector<Component*> items;
        bool needs_sort = false;
        size_t dead = 0;
    };
    struct TimedDestroy {
        Handle<Object> target;
        double due = 0;
    };
    struct AsyncLoad {
        std::string scene_name;
        std::shared_ptr<AsyncOperation> op;
        int step = 0;
        std::string text;
    };

    void Activate(Component* c);
    void Deactivate(Component* c);
    void MakeLive(Component* c);
    void AddToLists(Component* c);
    template <class F>
    void RunList(HookList& list, F call);
    void SortAndCompact(HookList& list);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void FreeObject(GameObject* object);
    void UnloadCurrent(const std::vector<GameObject*>& keep = {});
    void DetachFromParent(GameObject* object);
    Result<void> LoadText(const std::string& text, const std::string& file,
                          const std::string& scene_name);
    void StepAsyncLoad();
    GameObject* CloneTree(const GameObject& original, Transform* parent, class CloneContext& cc,
                          std::vector<std::pair<const Component*, Component*>>& pairs);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Handle<Component>> pending_starts_;
    HookList update_{kHookUpdate};
    HookList fixed_update_{kHookFixedUpdate};
    HookList late_update_{kHookLateUpdate};
    bool iterating_ = false;
    bool staging_ = false;
    bool unloading_ = false;
    std::vector<Handle<Object>> pending_destroys_;
    std::vector<TimedDestroy> timed_destroys_;
    std::string pending_load_;
    std::unique_ptr<AsyncLoad> async_load_;
    uint64_t next_sequence_ = 1;
};

// The familiar free functions.
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return Scene::Get().Instantiate(original, parent);
}
inline void Destroy(GameObject* object, float delay = 0.0f) {
    Scene::Get().Destroy(object, delay);
}
inline void Destroy(Component* component, float delay = 0.0f) {
    Scene::Get().Destroy(component, delay);
}
inline void DontDestroyOnLoad(GameObject* object) {
    Scene::Get().DontDestroyOnLoad(object);
}

}  // namespace engine
