// The object pool: reusable scene objects by category (floating texts, spawned creatures), switched
// on and off instead of being created and destroyed. The pool object's children are the
// categories; a category's first child is its template, the rest are ready-made instances.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace pelagic {

struct PullNode {
    engine::Handle<engine::GameObject> obj;
    bool active = false;  // handed out and not yet returned
};

class MonoPull final : public engine::Component {
    PEL_COMPONENT(MonoPull)
public:
    static inline engine::Handle<MonoPull> Instance;

    // Builds the tables from the children and registers Instance. Called by the game scene
    // controller at start-up.
    void Init();
    // A free instance of the category, switched on; a new copy when all are handed out.
    // Null (and a logged error) for a key that names no category.
    engine::GameObject* Pop(const std::string& key);
    // Takes an instance back into `key` and switches it off; one moved elsewhere in the scene
    // while it was out goes back under its category, keeping its pose.
    void Return(engine::GameObject* obj, const std::string& key);
    // Takes an instance back into whichever category holds it.
    void Return(engine::GameObject* obj);

    // The category an instance belongs to, wherever it is in the scene; null for an object that
    // is not one of the pool's instances.
    const std::string* KeyOf(const engine::GameObject* obj) const;

    // Instances of a category in order of creation (tests and the state dump read it).
    const std::vector<PullNode>* Nodes(const std::string& key) const;

private:
    PullNode* Extend(const std::string& key);

    // Categories in child order: the table's order for Return without a key.
    std::vector<std::string> order_;
    std::map<std::string, std::vector<PullNode>> hash_;
    std::map<std::string, engine::Handle<engine::GameObject>> aux_;
};

}  // namespace pelagic
