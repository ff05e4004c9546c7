/*
 * Answers type questions by name or ancestry and keeps two process-wide lists: component types
 * sorted by name, and engine systems sorted by order(). Both lists are function-local statics, so
 * a registration that runs during static initialisation of another source file still finds its
 * list constructed.
 */
#include "engine/scene/TypeInfo.h"

#include <algorithm>
#include <map>

#include "engine/platform/Assert.h"
#include "engine/scene/EngineSystem.h"

namespace engine {

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Starts at this type itself, so a type counts as its own kind. Addresses are compared, not
    // names, so each type must have a single TypeInfo object.
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        if (t == &other)
            return true;
    }
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view field_name) const {
    for (const FieldInfo& f : fields) {
        if (f.name == field_name)
            return &f;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method_name) const {
    for (const MethodInfo& m : methods) {
        if (m.name == method_name)
            return &m;
    }
    return nullptr;
}

namespace {
std::map<std::string, TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

void TypeRegistry::Add(TypeInfo* type) {
    // emplace keeps the first entry when the name is taken. Adding the same pointer twice changes
    // nothing; a different type under that name trips the assert.
    auto [it, inserted] = Types().emplace(type->name, type);
    PEL_ASSERT(inserted || it->second == type, "two component types share a name");
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it != Types().end() ? it->second : nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, type] : Types())
        out.push_back(type);
    return out;
}

namespace {
std::vector<EngineSystem*>& Systems() {
    // Never destroyed, like the systems it holds: the leak checker then still sees them at exit.
    static auto* systems = new std::vector<EngineSystem*>();
    return *systems;
}
}  // namespace

void EngineSystems::Add(EngineSystem* system) {
    auto& systems = Systems();
    systems.push_back(system);
    // Systems of equal order keep the order they were added in. All() hands out this same vector,
    // so adding a system while a caller loops over it would invalidate that loop.
    std::stable_sort(
        systems.begin(), systems.end(),
        [](const EngineSystem* a, const EngineSystem* b) { return a->order() < b->order(); });
}

const std::vector<EngineSystem*>& EngineSystems::All() {
    return Systems();
}

}  // namespace engine
