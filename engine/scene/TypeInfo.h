// What the engine knows about a component type or a plain record type: its name, how to make one,
// its serialised fields and its methods callable by name. Each type lists these once in its
// Reflect function; that list drives scene loading, Instantiate copies and the state dump.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class LoadContext;
class CloneContext;
class DumpContext;

// Which per-frame hooks a component type overrides; others are never called on it.
enum HookBits : unsigned {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    // OnTriggerStay: a trigger pair that stays reports every physics step.
    kHookTriggerStay = 1u << 3,
};

// One serialised field. `holder` points to the Component (for component types) or to the record.
struct FieldInfo {
    std::string name;
    std::string expected;  // what the file must hold, for messages ("a number", "an array of ...")
    std::function<void(void* holder, const nlohmann::json& value, LoadContext& ctx)> load;
    std::function<nlohmann::json(const void* holder, const DumpContext& ctx)> dump;
    std::function<void(const void* src, void* dst, const CloneContext& ctx)> copy;
};

// A method callable by name (animation events, SendMessage, Invoke, button bindings). The
// argument is null for methods without one.
struct MethodInfo {
    std::string name;
    std::string argument;  // "" for none, else "int", "float", "bool", "string"
    std::function<void(Component* target, const nlohmann::json* argument)> call;
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    int executionOrder = 0;
    unsigned hooks = 0;
    bool isRecord = false;
    // Several of this type may sit on one object (colliders of a compound shape, sound sources);
    // otherwise a second one is a content error.
    bool allowMultiple = false;
    // At most one in a scene (the scene controller).
    bool onePerScene = false;
    std::function<std::unique_ptr<Component>()> create;  // empty for records and abstract types
    std::vector<FieldInfo> fields;                       // base fields first
    std::vector<MethodInfo> methods;                     // base methods first

    bool IsA(const TypeInfo& other) const;
    const FieldInfo* FindField(std::string_view field_name) const;
    const MethodInfo* FindMethod(std::string_view method_name) const;
};

// Component types by name (scene files name components without a namespace).
class TypeRegistry {
public:
    static void Add(TypeInfo* type);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

}  // namespace engine
