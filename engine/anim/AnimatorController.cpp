/*
 * Turns a controller's JSON into a checked AnimatorController whose names are already resolved to
 * indices, so that playing it needs no further validation or name lookup of the file's contents. A
 * load by path goes through a process-wide cache, then text parsing, then one reader that fills
 * the controller in dependency order: parameters, states, default state, transitions, and last the
 * values derived from all of them. Problems inside the document travel as an exception up to
 * FromJson, which makes them an error result, so callers get either a complete controller or a
 * message, never a half-read one. At start-up the same loading path is also registered as a
 * content check.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>

#include "engine/platform/DataFolder.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

// Exact, case-sensitive match by linear search, -1 when absent. The reader also calls this while
// the list is still growing, which is how it finds duplicates: only parameters read so far are
// seen.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// The same search over states; the index it returns is what transitions and the default state
// store, so the order of states_ must not change after reading.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Walks a controller document, failing at the first problem with its JSON pointer.
class ControllerReader {
public:
    ControllerReader(AnimatorController& out, const std::string& file) : out_(out) {
        ctx_.file = file;
    }

    // The order matters: states look up parameters for their speed, and the default state and
    // transitions look up states by name. Reading transitions before states would make every state
    // name unknown.
    void Read(const Json& doc) {
        CheckObject(doc, {"parameters", "defaultState", "states", "transitions"});
        if (doc.contains("parameters"))
            ReadParameters(doc["parameters"]);
        if (!doc.contains("states"))
            ctx_.Fail("missing \"states\"");
        ReadStates(doc["states"]);
        if (doc.contains("defaultState")) {
            PointerScope scope(ctx_, "defaultState");
            out_.default_state_ = StateIndex(doc["defaultState"]);
        }
        if (doc.contains("transitions"))
            ReadTransitions(doc["transitions"]);
        // A running sum gives each state the start of its range in one flat list of behaviours.
        // States with 2, 0 and 1 behaviours get 0, 2 and 2; an empty state shares its start with
        // the next one, so a range needs its count as well.
        int behaviours = 0;
        for (AnimatorState& state : out_.states_) {
            state.firstBehaviour = behaviours;
            behaviours += static_cast<int>(state.behaviours.size());
        }
        // A state waits on time when any transition that could leave it has an exit time, and
        // any-state transitions can leave every state. One any-state transition with an exit time
        // therefore marks all states. This must run after all transitions are read, since it goes
        // through the finished index lists.
        bool any_state_waits = false;
        for (int index : out_.any_state_)
            any_state_waits = any_state_waits || out_.transitions_[index].exitTime.has_value();
        for (AnimatorState& state : out_.states_) {
            state.waitsOnTime = any_state_waits;
            for (int index : state.transitions)
                state.waitsOnTime =
                    state.waitsOnTime || out_.transitions_[index].exitTime.has_value();
        }
    }

private:
    // Fails on anything but an object holding only `keys`.
    void CheckObject(const Json& j, std::initializer_list<std::string_view> keys) {
        if (!j.is_object())
            ctx_.Expected("an object", j);
        for (const auto& [key, value] : j.items()) {
            if (std::find(keys.begin(), keys.end(), key) != keys.end())
                continue;
            std::string known;
            for (std::string_view k : keys) {
                if (!known.empty())
                    known += ", ";
                known += '"';
                known += k;
                known += '"';
            }
            // Moves the pointer onto the offending key itself, so the error names that key and not
            // just the object around it.
            PointerScope scope(ctx_, key);
            ctx_.Fail("unknown key \"" + key + "\" (expected " + known + ")");
        }
    }

    const Json& Array(const Json& j) {
        if (!j.is_array())
            ctx_.Expected("an array", j);
        return j;
    }

    // Required and non-empty. A missing key is reported at the parent object, because the scope
    // for the key opens only once the key is known to exist; a wrong value is reported at the key.
    std::string String(const Json& parent, std::string_view key) {
        if (!parent.contains(key))
            ctx_.Fail("missing \"" + std::string(key) + "\"");
        PointerScope scope(ctx_, key);
        const Json& j = parent[std::string(key)];
        if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
            ctx_.Expected("a non-empty string", j);
        }
        return j.get<std::string>();
    }

    // An empty fallback makes the key required; otherwise the fallback is returned when the key is
    // absent. A key that is present but null is not absent: it fails as not being a number.
    float Number(const Json& parent, std::string_view key, std::optional<float> fallback) {
        if (!parent.contains(key)) {
            if (!fallback)
                ctx_.Fail("missing \"" + std::string(key) + "\"");
            return *fallback;
        }
        PointerScope scope(ctx_, key);
        const Json& j = parent[std::string(key)];
        if (!j.is_number())
            ctx_.Expected("a number", j);
        return j.get<float>();
    }

    bool Bool(const Json& parent, std::string_view key, bool fallback) {
        if (!parent.contains(key))
            return fallback;
        PointerScope scope(ctx_, key);
        const Json& j = parent[std::string(key)];
        if (!j.is_boolean())
            ctx_.Expected("a bool", j);
        return j.get<bool>();
    }

    // Takes the value itself, not a parent and key, so the caller opens the pointer scope. A
    // number written with a fraction, such as 3.0, is refused even if it is whole.
    int Integer(const Json& j) {
        if (!j.is_number_integer())
            ctx_.Expected("an integer", j);
        // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed 64-bit
        // number would wrap to -1 and pass the range check. The accepted range is that of a 32-bit
        // int, -2147483648 to 2147483647.
        if (j.is_number_unsigned()
                ? j.get<unsigned long long>() > 0x7fffffffull
                : (j.get<long long>() > 0x7fffffffll || j.get<long long>() < -0x7fffffffll - 1)) {
            ctx_.Fail("integer " + j.dump() + " is out of range");
        }
        return j.get<int>();
    }

    static std::string Names(const std::vector<std::string>& names) {
        std::string out;
        for (const std::string& n : names) {
            if (!out.empty())
                out += ", ";
            out += n;
        }
        return out;
    }

    // Expects states_ to hold every name already; it lists them all in the message, so a typo can
    // be corrected from the error alone.
    int StateIndex(const Json& j) {
        if (!j.is_string())
            ctx_.Expected("a state name", j);
        int index = out_.FindState(j.get<std::string>());
        if (index < 0) {
            std::vector<std::string> names;
            for (const AnimatorState& s : out_.states_)
                names.push_back(s.name);
            ctx_.Fail("unknown state \"" + j.get<std::string>() + "\" (states: " + Names(names) +
                      ")");
        }
        return index;
    }

    void ReadParameters(const Json& list) {
        PointerScope list_scope(ctx_, "parameters");
        Array(list);
        for (size_t i = 0; i < list.size(); ++i) {
            PointerScope scope(ctx_, i);
            const Json& j = list[i];
            CheckObject(j, {"name", "type", "default"});
            AnimatorParameter p;
            p.name = String(j, "name");
            // Names must be unique because lookups return the first match; a second parameter of
            // the same name could never be reached.
            if (out_.FindParameter(p.name) >= 0) {
                PointerScope name_scope(ctx_, "name");
                ctx_.Fail("a second parameter named \"" + p.name + "\"");
            }
            std::string type = String(j, "type");
            if (type == "float") {
                p.type = AnimatorParameterType::Float;
                p.defaultFloat = Number(j, "default", 0.0f);
            } else if (type == "int") {
                p.type = AnimatorParameterType::Int;
                if (j.contains("default")) {
                    PointerScope d(ctx_, "default");
                    p.defaultInt = Integer(j["default"]);
                }
            } else if (type == "bool") {
                p.type = AnimatorParameterType::Bool;
                p.defaultBool = Bool(j, "default", false);
            } else if (type == "trigger") {
                p.type = AnimatorParameterType::Trigger;
                // Any default is refused here, even false, so the file cannot suggest that a
                // trigger might start set.
                if (j.contains("default")) {
                    PointerScope d(ctx_, "default");
                    ctx_.Fail("a trigger has no default (it starts unset)");
                }
            } else {
                PointerScope t(ctx_, "type");
                ctx_.Expected("one of \"float\", \"int\", \"bool\", \"trigger\"", j["type"]);
            }
            out_.parameters_.push_back(std::move(p));
        }
    }

    void ReadStates(const Json& list) {
        PointerScope list_scope(ctx_, "states");
        Array(list);
        if (list.empty())
            ctx_.Fail("a controller needs at least one state");
        // Names first, so that later checks can name the states.
        for (size_t i = 0; i < list.size(); ++i) {
            PointerScope scope(ctx_, i);
            // The keys are checked in this first pass, so ReadState can rely on having an object
            // with known keys and does not check again.
            CheckObject(list[i], {"name", "length", "speed", "speedParameter", "loop", "events",
                                  "behaviours"});
            AnimatorState s;
            s.name = String(list[i], "name");
            // Transitions use "Any" in "from" as a keyword, so a state of that name could not be
            // told apart from it.
            if (s.name == "Any") {
                PointerScope n(ctx_, "name");
                ctx_.Fail("\"Any\" names every state in transitions; pick another state name");
            }
            if (out_.FindState(s.name) >= 0) {
                PointerScope n(ctx_, "name");
                ctx_.Fail("a second state named \"" + s.name + "\"");
            }
            out_.states_.push_back(std::move(s));
        }
        // By now states_ has its final size. ReadState holds a reference into the vector, which
        // stays valid only because nothing is added during this pass.
        for (size_t i = 0; i < list.size(); ++i) {
            PointerScope scope(ctx_, i);
            ReadState(list[i], out_.states_[i]);
        }
    }

    void ReadState(const Json& j, AnimatorState& s) {
        s.length = Number(j, "length", std::nullopt);
        // Written as a negation so that NaN would fail too. The finite check catches numbers too
        // large for a float, such as 1e300. Time steps divide by the length, so zero must not get
        // through.
        if (!(s.length > 0.0f) || !std::isfinite(s.length)) {
            PointerScope l(ctx_, "length");
            ctx_.Fail("expected a clip length above 0 seconds, found " + j["length"].dump());
        }
        s.speed = Number(j, "speed", 1.0f);
        s.loop = Bool(j, "loop", false);
        if (j.contains("speedParameter")) {
            PointerScope p(ctx_, "speedParameter");
            const Json& name = j["speedParameter"];
            if (!name.is_string())
                ctx_.Expected("a float parameter name", name);
            // Stored as an index into parameters_. The test for -1 comes first, so a missing name
            // never indexes the vector.
            s.speedParameter = out_.FindParameter(name.get<std::string>());
            if (s.speedParameter < 0 ||
                out_.parameters_[s.speedParameter].type != AnimatorParameterType::Float) {
                ctx_.Fail("\"" + name.get<std::string>() + "\" is not a float parameter");
            }
        }
        if (j.contains("events"))
            ReadEvents(j["events"], s);
        if (j.contains("behaviours"))
            ReadBehaviours(j["behaviours"], s);
    }

    void ReadEvents(const Json& list, AnimatorState& s) {
        PointerScope list_scope(ctx_, "events");
        Array(list);
        for (size_t i = 0; i < list.size(); ++i) {
            PointerScope scope(ctx_, i);
            const Json& j = list[i];
            CheckObject(j, {"time", "function", "int", "float", "string"});
            AnimationEvent e;
            e.time = Number(j, "time", std::nullopt);
            // Both ends are allowed: an event may sit exactly at the start or the end of the clip.
            // This needs the state's length, which ReadState has read and checked before it reads
            // the events.
            if (!(e.time >= 0.0f && e.time <= s.length)) {
                PointerScope t(ctx_, "time");
                ctx_.Fail("expected a clip time from 0 to the state's length of " +
                          Json(s.length).dump() + " seconds, found " + j["time"].dump());
            }
            // Events are compared in normalised time: an event at 0.5 seconds in a clip of 2
            // seconds gets 0.25. The cap keeps the value at or below 1 for an event at the clip's
            // end.
            e.normalizedTime = std::min(1.0f, e.time / s.length);
            e.function = String(j, "function");
            int arguments = 0;
            for (const char* key : {"int", "float", "string"}) {
                if (!j.contains(key))
                    continue;
                PointerScope a(ctx_, key);
                // Counts the argument keys found so far, so an event with both "int" and "string"
                // fails at "string", the second one in the order of this loop, whatever their
                // order in the file.
                if (++arguments > 1)
                    ctx_.Fail("an event passes at most one argument");
                const Json& v = j[key];
                // Called only for its type and range checks; the result is dropped because the
                // argument is kept as JSON.
                if (key == std::string_view("int"))
                    Integer(v);
                if (key == std::string_view("float") && !v.is_number()) {
                    ctx_.Expected("a number", v);
                }
                if (key == std::string_view("string") && !v.is_string()) {
                    ctx_.Expected("a string", v);
                }
                // Keeps the JSON value as written, so a "float" argument of 3 is still stored as a
                // JSON integer.
                e.argument = v;
            }
            s.events.push_back(std::move(e));
        }
        // Sorted by time so that events can fire in time order wherever they stand in the file.
        // The sort is stable, so events at the same time keep their file order.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) {
                             return a.normalizedTime < b.normalizedTime;
                         });
    }

    void ReadBehaviours(const Json& list, AnimatorState& s) {
        PointerScope list_scope(ctx_, "behaviours");
        Array(list);
        for (size_t i = 0; i < list.size(); ++i) {
            PointerScope scope(ctx_, i);
            const Json& j = list[i];
            // CheckObject is not used here, because the keys allowed besides "type" depend on the
            // behaviour type that has yet to be looked up.
            if (!j.is_object())
                ctx_.Expected("an object", j);
            std::string type_name = String(j, "type");
            const StateBehaviourType* type = StateBehaviourRegistry::Find(type_name);
            if (type == nullptr) {
                PointerScope t(ctx_, "type");
                ctx_.Fail("unknown state behaviour type \"" + type_name + "\"");
            }
            AnimatorStateBehaviour b;
            b.type = type;
            // One prototype per entry in the file, filled with that entry's fields, so two states
            // naming the same behaviour type can carry different settings.
            b.prototype = type->create();
            LoadFields(*type->type, type->holder(b.prototype.get()), j, ctx_, {"type"});
            // A controller is an asset loaded apart from any scene, so a reference to a scene
            // object has nothing to resolve against. The pointer is moved back to the first such
            // reference, so the error names the field and not the whole behaviour.
            if (!ctx_.references.empty()) {
                ctx_.ResetPointer(ctx_.references.front().pointer);
                ctx_.Fail("a controller cannot name scene objects");
            }
            s.behaviours.push_back(std::move(b));
        }
    }

    void ReadTransitions(const Json& list) {
        PointerScope list_scope(ctx_, "transitions");
        Array(list);
        for (size_t i = 0; i < list.size(); ++i) {
            PointerScope scope(ctx_, i);
            const Json& j = list[i];
            CheckObject(j, {"from", "to", "conditions", "exitTime", "duration", "offset",
                            "canTransitionToSelf"});
            AnimatorTransition t;
            if (!j.contains("from"))
                ctx_.Fail("missing \"from\" (a state name or \"Any\")");
            {
                PointerScope f(ctx_, "from");
                // A plain comparison is enough, since ReadStates refuses a state named "Any". A
                // "from" that is not a string compares unequal and then fails in StateIndex.
                t.from = j["from"] == "Any" ? AnimatorTransition::kAnyState : StateIndex(j["from"]);
            }
            if (!j.contains("to"))
                ctx_.Fail("missing \"to\"");
            {
                PointerScope to(ctx_, "to");
                t.to = StateIndex(j["to"]);
            }
            // Null means the same as leaving the key out: no exit time. Zero is different, a real
            // exit time. Values above 1 are accepted, as only negative ones fail.
            if (j.contains("exitTime") && !j["exitTime"].is_null()) {
                float exit = Number(j, "exitTime", std::nullopt);
                if (!(exit >= 0.0f)) {
                    PointerScope e(ctx_, "exitTime");
                    ctx_.Expected("null or a normalised time of 0 or more", j["exitTime"]);
                }
                t.exitTime = exit;
            }
            t.duration = Number(j, "duration", 0.0f);
            if (t.duration < 0.0f) {
                PointerScope d(ctx_, "duration");
                ctx_.Fail("expected 0 or more seconds, found " + j["duration"].dump());
            }
            t.offset = Number(j, "offset", 0.0f);
            if (t.offset < 0.0f || t.offset > 1.0f) {
                PointerScope o(ctx_, "offset");
                ctx_.Fail("expected a normalised time from 0 to 1, found " + j["offset"].dump());
            }
            if (j.contains("canTransitionToSelf")) {
                // The key is refused on a transition from a named state whatever its value, true
                // or false, so it cannot look as if it had an effect there.
                if (t.from != AnimatorTransition::kAnyState) {
                    PointerScope c(ctx_, "canTransitionToSelf");
                    ctx_.Fail("only transitions from \"Any\" have \"canTransitionToSelf\"");
                }
                t.canTransitionToSelf = Bool(j, "canTransitionToSelf", true);
            }
            if (j.contains("conditions"))
                ReadConditions(j["conditions"], t);
            // Runs after both have been read. An empty condition list with a null exit time fails
            // here; such a transition would have nothing to decide when it is taken.
            if (t.conditions.empty() && !t.exitTime) {
                ctx_.Fail("a transition needs conditions or an exit time");
            }
            // Taken before the push, so it is the position this transition is about to get. With
            // Idle to Swim, Any to Hit and Idle to Turn in the file, any_state_ holds 1 and Idle
            // holds 0 and 2. Both lists keep file order, which decides which transition is tried
            // first.
            int index = static_cast<int>(out_.transitions_.size());
            if (t.from == AnimatorTransition::kAnyState) {
                out_.any_state_.push_back(index);
            } else {
                out_.states_[t.from].transitions.push_back(index);
            }
            out_.transitions_.push_back(std::move(t));
        }
    }

    void ReadConditions(const Json& list, AnimatorTransition& t) {
        PointerScope list_scope(ctx_, "conditions");
        Array(list);
        for (size_t i = 0; i < list.size(); ++i) {
            PointerScope scope(ctx_, i);
            const Json& j = list[i];
            CheckObject(j, {"parameter", "mode", "threshold"});
            AnimatorCondition c;
            std::string name = String(j, "parameter");
            c.parameter = out_.FindParameter(name);
            if (c.parameter < 0) {
                std::vector<std::string> names;
                for (const AnimatorParameter& p : out_.parameters_)
                    names.push_back(p.name);
                PointerScope p(ctx_, "parameter");
                ctx_.Fail("unknown parameter \"" + name + "\" (parameters: " + Names(names) + ")");
            }
            AnimatorParameterType type = out_.parameters_[c.parameter].type;
            std::string mode = String(j, "mode");
            static const std::map<std::string, AnimatorConditionMode, std::less<>> kModes = {
                {"if", AnimatorConditionMode::If},
                {"ifNot", AnimatorConditionMode::IfNot},
                {"greater", AnimatorConditionMode::Greater},
                {"less", AnimatorConditionMode::Less},
                {"equals", AnimatorConditionMode::Equals},
                {"notEqual", AnimatorConditionMode::NotEqual},
            };
            auto found = kModes.find(mode);
            const char* allowed = nullptr;
            // The parameter's type decides which modes make sense. Each list serves both as the
            // text of the error message and as the set tested below, so the two cannot drift
            // apart.
            switch (type) {
                case AnimatorParameterType::Bool:
                    allowed = "\"if\", \"ifNot\"";
                    break;
                case AnimatorParameterType::Trigger:
                    allowed = "\"if\"";
                    break;
                case AnimatorParameterType::Float:
                    allowed = "\"greater\", \"less\"";
                    break;
                case AnimatorParameterType::Int:
                    allowed = "\"greater\", \"less\", \"equals\", \"notEqual\"";
                    break;
            }
            // The mode is searched for with its quotes: a bare "if" or "Not" would also match
            // inside "ifNot". The map test is needed too, both to refuse text that merely occurs
            // in the list and because found is dereferenced afterwards.
            bool fits = found != kModes.end() && std::string_view(allowed).find(
                                                     "\"" + mode + "\"") != std::string_view::npos;
            if (!fits) {
                PointerScope m(ctx_, "mode");
                ctx_.Fail("parameter \"" + name + "\" takes a mode of " + allowed + ", found \"" +
                          mode + "\"");
            }
            c.mode = found->second;
            // Numeric parameters must have a threshold and the others must not, so a threshold is
            // never silently ignored or assumed to be zero.
            bool wants_threshold =
                type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
            if (wants_threshold && !j.contains("threshold"))
                ctx_.Fail("missing \"threshold\"");
            if (!wants_threshold && j.contains("threshold")) {
                PointerScope th(ctx_, "threshold");
                ctx_.Fail("mode \"" + mode + "\" takes no threshold");
            }
            // The fallback of 0 is never used, since a missing threshold has already failed above.
            // Floats and ints go to separate fields, so large integers are compared without float
            // rounding.
            if (type == AnimatorParameterType::Float)
                c.threshold = Number(j, "threshold", 0.0f);
            if (type == AnimatorParameterType::Int) {
                PointerScope th(ctx_, "threshold");
                c.intThreshold = Integer(j["threshold"]);
            }
            t.conditions.push_back(c);
        }
    }

    // Filled in place while reading, so after a failure it holds only part of the document and
    // must be thrown away, as FromJson does.
    AnimatorController& out_;
    LoadContext ctx_;
};

Result<std::unique_ptr<AnimatorController>> AnimatorController::FromJson(const Json& document,
                                                                         const std::string& file) {
    auto controller = std::make_unique<AnimatorController>();
    controller->file_ = file;
    // Only content errors become a result; other exceptions pass through. On failure the partly
    // filled controller is destroyed with its unique_ptr. A message reads as file, then pointer,
    // then problem, with "(document)" standing for the empty pointer of the top level.
    try {
        ControllerReader reader(*controller, file);
        reader.Read(document);
    } catch (const ContentError& e) {
        return Error{file + ": " + (e.pointer.empty() ? std::string("(document)") : e.pointer) +
                     ": " + e.message};
    }
    return controller;
}

Result<std::unique_ptr<AnimatorController>> AnimatorController::FromText(const std::string& text,
                                                                         const std::string& file) {
    auto parsed = SceneLoader::Parse(text, file);
    if (!parsed)
        return Error{parsed.error()};
    return FromJson(parsed.value(), file);
}

Result<const AnimatorController*> AssetTraits<AnimatorController>::Load(
    const std::string& relative_path) {
    // Keyed by the resolved file, so tests that point the assets folder elsewhere get their own.
    static std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> cache;
    // Comes before the cache lookup, so a controller that was loaded earlier is still reported
    // missing once its file is gone.
    if (!Assets::Exists(relative_path)) {
        return Error{"missing animator controller \"" + relative_path + "\""};
    }
    // Normalising makes different spellings share one entry: "a/../b.json" and "b.json" give the
    // same key and the same controller pointer.
    std::string key = Assets::Resolve(relative_path).lexically_normal().string();
    if (auto it = cache.find(key); it != cache.end())
        return it->second.get();

    auto text = ReadTextFile(Assets::Resolve(relative_path));
    if (!text)
        return Error{relative_path + ": cannot open the file"};
    // Failures return before anything is cached, so a later call reads the file again. A
    // successful load is kept, and later edits to the file are not picked up.
    auto loaded = AnimatorController::FromText(text.value(), relative_path);
    if (!loaded)
        return Error{loaded.error()};
    // The raw pointer is taken before the owner moves into the map. It stays valid afterwards
    // because the cache owns the object on the heap, entries are not removed, and map growth does
    // not move the object.
    const AnimatorController* controller = loaded.value().get();
    cache.emplace(std::move(key), std::move(loaded.value()));
    return controller;
}

}  // namespace engine

namespace engine {
namespace {
// `pelagic check-content` reads every controller, also those no scene uses yet.
[[maybe_unused]] const bool kControllersChecked = [] {
    // Registered by the initialiser of a constant, so no explicit call is needed; the bool exists
    // only to give the lambda a reason to run. The check goes through the normal load, so it
    // applies exactly the rules the game does.
    SceneLoader::RegisterContentCheck("animators", ".json",
                                      [](const std::string& path) -> Result<void> {
                                          auto loaded = AssetTraits<AnimatorController>::Load(path);
                                          if (!loaded)
                                              return Error{loaded.error()};
                                          return Ok();
                                      });
    return true;
}();
}  // namespace
}  // namespace engine
