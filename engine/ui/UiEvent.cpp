/*
 * Turns a scene record into a call that can be made by method name, writes it back, and makes it
 * when the event fires. Loading has two stages: the record's shape is checked at once, while the
 * target and the method's argument are checked in a deferred step, when the referenced object can
 * be looked up. The caller must therefore keep the PersistentCall at the same address until
 * references are resolved. Calling looks the method up again through the target's type and picks
 * which argument it receives.
 */
#include "engine/ui/UiEvent.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace engine::ui_event_detail {
namespace {

// Whether `value` can be handed to a method declaring `argument` ("int", "float", ...) without
// failing at click time. Other kinds (enums, records) are checked when the call is made.
bool Fits(const MethodInfo& m, const Json& value, std::string* why) {
    // A kind not listed below, including the empty one, leaves ok true. A whole number such as 3
    // fits "float", but 3.5 does not fit "int".
    const std::string& kind = m.argument;
    bool ok = true;
    if (kind == "bool")
        ok = value.is_boolean();
    else if (kind == "int")
        ok = value.is_number_integer();
    else if (kind == "float")
        ok = value.is_number();
    else if (kind == "string")
        ok = value.is_string();
    if (!ok)
        *why = "method \"" + m.name + "\" takes " + kind + ", found " + DescribeJson(value);
    return ok;
}

const MethodInfo* CheckedMethod(const Component& c, const std::string& method) {
    return c.GetType().FindMethod(method);
}

}  // namespace

void LoadCall(PersistentCall& out, const Json& j, LoadContext& ctx, bool passes_value) {
    out = {};
    if (!j.is_object())
        ctx.Expected("a call record {\"target\", \"method\"[, \"argument\"]}", j);
    // Unknown keys are refused so that a misspelt "argument" is reported instead of silently
    // dropped. The PointerScope adds the key to the error's position.
    for (const auto& [key, value] : j.items()) {
        if (key != "target" && key != "method" && key != "argument") {
            PointerScope scope(ctx, key);
            ctx.Fail("unknown key \"" + key +
                     "\" in a call (expected \"target\", \"method\", "
                     "\"argument\")");
        }
    }
    // The lines after each Fail or Expected use what was just checked, so they rely on those calls
    // not returning.
    if (!j.contains("method"))
        ctx.Fail("a call needs \"method\"");
    {
        PointerScope scope(ctx, "method");
        FieldTraits<std::string>::Load(out.method, j["method"], ctx);
    }
    if (j.contains("argument"))
        out.argument = j["argument"];
    if (!j.contains("target"))
        ctx.Fail("a call needs \"target\"");
    const Json& target = j["target"];
    std::string component;
    {
        PointerScope scope(ctx, "target");
        if (!target.is_object() || !target.contains("ref") || !target["ref"].is_string()) {
            ctx.Expected("{\"ref\": \"path\"[, \"component\": \"Type\"]}", target);
        }
        for (const auto& [key, value] : target.items()) {
            if (key == "ref")
                continue;
            if (key == "component" && value.is_string()) {
                component = value.get<std::string>();
                continue;
            }
            PointerScope inner(ctx, key);
            ctx.Fail("unknown key \"" + key +
                     "\" in a reference (expected \"ref\", \"component\")");
        }
    }
    PersistentCall* slot = &out;
    // The lambda runs after this function has returned, so it holds copies of the component name
    // and the flag, and only the address of the record it completes.
    ctx.DeferReference(target["ref"].get<std::string>(), [slot, component, passes_value](
                                                             GameObject* go, LoadContext& c) {
        Component* found = nullptr;
        if (!component.empty()) {
            found = static_cast<Component*>(
                FindReferenceTarget(go, nullptr, component, c, [](Object*) { return true; }));
            if (CheckedMethod(*found, slot->method) == nullptr) {
                c.Fail(component + " has no method \"" + slot->method + "\" callable by name");
            }
        } else {
            // Components are tried in the object's own order and the first with the method wins,
            // so reordering them can change which one is called.
            for (const auto& candidate : go->components()) {
                if (CheckedMethod(*candidate, slot->method) != nullptr) {
                    found = candidate.get();
                    break;
                }
            }
            if (found == nullptr) {
                c.Fail("object \"" + go->path() + "\" has no component with a method \"" +
                       slot->method + "\" callable by name");
            }
        }
        const MethodInfo& m = *CheckedMethod(*found, slot->method);
        std::string why;
        // A written argument must suit the method. Without one, the method must take nothing, or
        // take a "float" that the event supplies: a slider's record may omit it for a "float"
        // method but not for an "int" one.
        if (slot->argument) {
            if (m.argument.empty())
                c.Fail("method \"" + m.name + "\" takes no argument");
            if (!Fits(m, *slot->argument, &why))
                c.Fail(why);
        } else if (!m.argument.empty() && !(passes_value && m.argument == "float")) {
            c.Fail("method \"" + m.name + "\" takes " + m.argument +
                   ": the call needs \"argument\"");
        }
        // Set last, so a record that fails a check above never gets a target.
        slot->target = Handle<Component>(found);
    });
}

Json DumpCall(const PersistentCall& call) {
    Json j = {{"target", DumpReference(call.target.get())}, {"method", call.method}};
    if (call.argument)
        j["argument"] = *call.argument;
    return j;
}

void Call(const PersistentCall& call, const Json* value) {
    Component* target = call.target.get();
    if (target == nullptr)
        return;  // destroyed since the scene loaded
    const MethodInfo* m = target->GetType().FindMethod(call.method);
    if (m == nullptr)
        return;
    // The record's own argument wins over the event's value: with 1 in the record and 0.5 from the
    // slider, the method gets 1. A method that takes nothing gets null even when the event has a
    // value.
    const Json* argument =
        call.argument ? &*call.argument : (m->argument.empty() ? nullptr : value);
    // A bad argument is logged here and goes no further, so the event's remaining calls and
    // listeners still run.
    try {
        m->call(target, argument);
    } catch (const ContentError& e) {
        // Only an argument of a kind the loader cannot check gets here.
        Log::Error("UI call {}.{}: bad argument: {}", target->GetType().name, call.method,
                   e.message);
    }
}

}  // namespace engine::ui_event_detail
