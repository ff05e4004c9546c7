/*
 * Reads, dumps and copies described fields by walking a type's field list, and turns content
 * mistakes into errors that carry a JSON pointer. A load goes from LoadFields to the field's own
 * load function, which may nest back into LoadFields for records. Along the way the LoadContext
 * pointer grows and shrinks with the position in the document, and a failure throws ContentError
 * with a copy of it. References take a second step: FindReferenceTarget picks the component once
 * the target object is known.
 */
#include "engine/scene/Reflection.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

// Strings are measured with their quotes and escapes: a dump longer than 40 characters is cut to
// 37 plus "...", which makes 40 again.
std::string DescribeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "bool " + value.dump();
        case Json::value_t::string: {
            std::string s = value.dump();
            if (s.size() > 40)
                s = s.substr(0, 37) + "...";
            return "string " + s;
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "number " + value.dump();
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array of " + std::to_string(value.size());
        default:
            return "a value";
    }
}

// Follows JSON pointer escaping, so a key holding a slash stays one token: "a/b~c" becomes
// "a~1b~0c".
std::string EscapePointerToken(std::string_view token) {
    std::string out;
    for (char c : token) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// Remembers the length before the token, so Pop can cut back to it without searching for a slash.
// With "/a" open, pushing "b" marks 2 and gives "/a/b".
void LoadContext::Push(std::string_view token) {
    marks_.push_back(pointer_.size());
    pointer_ += '/';
    pointer_ += EscapePointerToken(token);
}

void LoadContext::Pop() {
    if (marks_.empty())
        return;
    pointer_.resize(marks_.back());
    marks_.pop_back();
}

// Throws, so callers need no return after it. The pointer is copied into the error before
// unwinding lets the open scopes pop their tokens.
void LoadContext::Fail(std::string message) const {
    throw ContentError{pointer_, std::move(message)};
}

void LoadContext::Expected(std::string_view what, const Json& found) const {
    Fail("expected " + std::string(what) + ", found " + DescribeJson(found));
}

// ---- Enums ---------------------------------------------------------------------------------

const std::pair<std::string, long long>* EnumInfo::FindName(std::string_view n) const {
    for (const auto& m : members) {
        if (m.first == n)
            return &m;
    }
    return nullptr;
}

const std::pair<std::string, long long>* EnumInfo::FindValue(long long v) const {
    for (const auto& m : members) {
        if (m.second == v)
            return &m;
    }
    return nullptr;
}

std::string EnumInfo::Names() const {
    std::string out;
    for (const auto& m : members) {
        if (!out.empty())
            out += ", ";
        out += "\"" + m.first + "\"";
    }
    return out;
}

// Pairs the nth name in the comma-separated list with the nth value: "health, energy" with {0, 1}
// gives health = 0 and energy = 1. The list is the macro's argument text, so spaces and newlines
// around a name are trimmed.
EnumInfo MakeEnumInfo(const char* name, const char* member_list, std::vector<long long> values) {
    EnumInfo info;
    info.name = name;
    std::string_view list(member_list);
    size_t index = 0;
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view part = list.substr(0, comma);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\n'))
            part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\n'))
            part.remove_suffix(1);
        // An empty part, as after a trailing comma, uses up no value, so later names stay in step.
        if (!part.empty() && index < values.size()) {
            info.members.emplace_back(std::string(part), values[index]);
            ++index;
        }
        // Must leave before the line below: npos + 1 wraps to 0, which would remove nothing and
        // loop for good.
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return info;
}

// ---- Value kinds ---------------------------------------------------------------------------

void LoadFloats(float* out, size_t min_count, size_t max_count, const Json& j, LoadContext& ctx,
                const std::string& expected) {
    // The size check also guards `out`, which must have room for max_count floats. Entries past
    // the array's size are left alone, so the caller's initial values serve as defaults.
    if (!j.is_array() || j.size() < min_count || j.size() > max_count)
        ctx.Expected(expected, j);
    for (size_t i = 0; i < j.size(); ++i) {
        // The scope is opened just for the bad element, so the error points at its index rather
        // than at the whole array.
        if (!j[i].is_number()) {
            PointerScope scope(ctx, i);
            ctx.Expected("a number", j[i]);
        }
        out[i] = j[i].get<float>();
    }
}

Json FieldTraits<Quaternion>::Dump(const Quaternion& q, const DumpContext&) {
    Vector3 e = q.eulerAngles();
    // Rounded so a dump reads the same on every run and compiler.
    auto r = [](float v) { return std::round(v * 1000.0f) / 1000.0f + 0.0f; };  // no -0
    return Json::array({r(e.x), r(e.y), r(e.z)});
}

void FieldTraits<Color>::Load(Color& out, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        auto parsed = Color::FromHex(j.get<std::string>());
        if (!parsed)
            ctx.Expected(Expected(), j);
        out = *parsed;
        return;
    }
    // Alpha starts at 1, so three numbers give an opaque colour.
    float f[4] = {0, 0, 0, 1};
    LoadFloats(f, 3, 4, j, ctx, Expected());
    out = Color(f[0], f[1], f[2], f[3]);
}

void FieldTraits<AnimationCurve>::Load(AnimationCurve& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array())
        ctx.Expected(Expected(), j);
    // Keys are collected aside and stored at the end, so a bad key leaves the curve as it was.
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        PointerScope scope(ctx, i);
        float f[4] = {0, 0, 0, 0};
        LoadFloats(f, 2, 4, j[i], ctx,
                   "a key [time, value] or [time, value, inTangent, outTangent]");
        // LoadFloats accepts 2 to 4 numbers, so the lone tangent has to be caught here. With two
        // numbers both tangents stay 0.
        if (j[i].size() == 3)
            ctx.Fail("a key needs both tangents or neither");
        keys.push_back(Keyframe{f[0], f[1], f[2], f[3]});
    }
    out = AnimationCurve(std::move(keys));
}

Json FieldTraits<AnimationCurve>::Dump(const AnimationCurve& c, const DumpContext&) {
    Json a = Json::array();
    // Writes both tangents even when the file left them out; Load accepts this longer form.
    for (const Keyframe& k : c.keys)
        a.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return a;
}

// ---- Fields --------------------------------------------------------------------------------

void LoadFields(const TypeInfo& type, void* holder, const Json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> extra_keys) {
    // Walks the keys of the file, not the fields of the type, so a field the file leaves out keeps
    // the value already in the holder. Extra keys are skipped here and left to the caller.
    for (const auto& [key, value] : j.items()) {
        if (std::find(extra_keys.begin(), extra_keys.end(), key) != extra_keys.end())
            continue;
        PointerScope scope(ctx, key);
        const FieldInfo* field = type.FindField(key);
        if (field == nullptr) {
            std::string known;
            for (const FieldInfo& f : type.fields) {
                if (!known.empty())
                    known += ", ";
                known += f.name;
            }
            ctx.Fail("unknown field \"" + key + "\" of " + type.name +
                     (known.empty() ? " (it has no fields)" : " (fields: " + known + ")"));
        }
        field->load(holder, value, ctx);
    }
}

Json DumpFields(const TypeInfo& type, const void* holder, const DumpContext& dc) {
    Json out = Json::object();
    for (const FieldInfo& f : type.fields)
        out[f.name] = f.dump(holder, dc);
    return out;
}

void CopyFields(const TypeInfo& type, const void* src, void* dst, const CloneContext& cc) {
    for (const FieldInfo& f : type.fields)
        f.copy(src, dst, cc);
}

// ---- References ----------------------------------------------------------------------------

GameObject* AsGameObject(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object))
        return go;
    if (auto* c = dynamic_cast<Component*>(object))
        return c->gameObject();
    return nullptr;
}

// With a component name, the type must be registered, fit `wanted` if given, and be present on the
// target. Without one, the first component in list order that `accepts` agrees to is taken, so the
// order matters when several fit.
Object* FindReferenceTarget(GameObject* target, const TypeInfo* wanted, std::string_view component,
                            LoadContext& ctx, bool (*accepts)(Object*)) {
    if (!component.empty()) {
        const TypeInfo* named = TypeRegistry::Find(component);
        if (named == nullptr)
            ctx.Fail("unknown component type \"" + std::string(component) + "\"");
        if (wanted != nullptr && !named->IsA(*wanted)) {
            ctx.Fail("component \"" + std::string(component) + "\" is not a " + wanted->name);
        }
        Component* c = target->GetComponent(component);
        if (c == nullptr) {
            ctx.Fail("object \"" + target->path() + "\" has no " + std::string(component));
        }
        return c;
    }
    for (const auto& c : target->components()) {
        if (accepts(c.get()))
            return c.get();
    }
    ctx.Fail("object \"" + target->path() + "\" has no " +
             (wanted != nullptr ? wanted->name : std::string("component of the wanted type")));
}

Json DumpReference(const Object* target) {
    if (target == nullptr)
        return nullptr;
    auto* object = const_cast<Object*>(target);
    if (auto* go = dynamic_cast<GameObject*>(object))
        return Json{{"ref", go->path()}};
    if (auto* c = dynamic_cast<Component*>(object)) {
        // The component's own type name is written, so reading it back does not depend on which
        // matching component comes first.
        return Json{{"ref", c->gameObject()->path()}, {"component", c->GetType().name}};
    }
    return nullptr;
}

}  // namespace engine
