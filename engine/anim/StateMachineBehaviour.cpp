/*
 * Keeps a name-ordered table of behaviour types, filled by registrations at start-up and read by
 * lookups; an unknown name gives null.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>
#include <string>

#include "engine/platform/Assert.h"

namespace engine {
namespace {
// A function-local static is built on first use, so registrations that run during static
// initialisation find a constructed map whatever order the source files initialise in.
std::map<std::string, StateBehaviourType, std::less<>>& Behaviours() {
    static std::map<std::string, StateBehaviourType, std::less<>> behaviours;
    return behaviours;
}
}  // namespace

void StateBehaviourRegistry::Add(StateBehaviourType type) {
    std::string name = type.type->name;
    auto [it, inserted] = Behaviours().emplace(std::move(name), std::move(type));
    PEL_ASSERT(inserted, "two state behaviour types share a name");
}

// Map nodes do not move, so the returned pointer stays valid through later registrations.
const StateBehaviourType* StateBehaviourRegistry::Find(std::string_view name) {
    auto it = Behaviours().find(name);
    return it != Behaviours().end() ? &it->second : nullptr;
}

std::vector<const StateBehaviourType*> StateBehaviourRegistry::All() {
    std::vector<const StateBehaviourType*> out;
    for (const auto& [name, type] : Behaviours())
        out.push_back(&type);
    return out;
}

}  // namespace engine
