// How component and record types describe their serialised fields and by-name methods, and how
// each kind of field value is read from a scene file, copied by Instantiate and dumped.
//
//   void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& r) {
//       r.ExecutionOrder(0);
//       PEL_FIELD(r, base_speed);
//       PEL_METHOD(r, Jump);
//   }
#pragma once

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

using Json = nlohmann::json;

// Raised inside the loader only and turned into an error message at its boundary.
struct ContentError {
    // JSON pointer to the offending value, copied when the error is raised.
    std::string pointer;
    std::string message;
};

std::string DescribeJson(const Json& value);  // "string \"fast\"", "number 3", "an object", ...
std::string EscapePointerToken(std::string_view token);

// Tracks where in a document the loader stands and collects the object references it meets. Nested
// loaders share one context, so each Push needs its Pop; PointerScope pairs them.
class LoadContext {
public:
    using ReferenceSetter = std::function<void(GameObject* target, LoadContext& ctx)>;
    // Holds what is needed to resolve a reference later and still report a failure at the place it
    // was written, since the walk has moved on by then.
    struct PendingReference {
        std::string file;
        std::string pointer;
        std::string path;
        // Stores the result once the object at `path` is found; it gets the context so that it can
        // raise content errors itself.
        ReferenceSetter set;
        GameObject* base = nullptr;  // relative paths start here (a prefab's root); null: absolute
    };

    std::string file;
    // Object that relative reference paths start from while a prefab file is read.
    GameObject* reference_base = nullptr;

    const std::string& pointer() const { return pointer_; }
    void Push(std::string_view token);
    void Push(size_t index) { Push(std::to_string(index)); }
    void Pop();

    [[noreturn]] void Fail(std::string message) const;
    [[noreturn]] void Expected(std::string_view what, const Json& found) const;

    // Object references are resolved once the whole tree exists.
    void DeferReference(std::string path, ReferenceSetter set) {
        // The pointer is copied because the scopes now open will have popped their tokens by the
        // time the reference is resolved.
        references.push_back({file, pointer_, std::move(path), std::move(set), reference_base});
    }
    // Restarts the pointer (to report on a reference resolved after the walk).
    void ResetPointer(std::string pointer) {
        // Old marks are lengths within the old text and would cut the new pointer at the wrong
        // place, so they are dropped. Pop does nothing when there are no marks.
        pointer_ = std::move(pointer);
        marks_.clear();
    }
    // The pointer with the scopes open on it, to come back to after reading another file (a
    // placed prefab): the scopes still open outside must pop their own tokens afterwards.
    struct SavedPointer {
        std::string pointer;
        // Saved together with the text: with the text alone, a scope still open outside would find
        // no mark to go back to.
        std::vector<size_t> marks;
    };
    SavedPointer SavePointer() const { return {pointer_, marks_}; }
    void RestorePointer(SavedPointer saved) {
        pointer_ = std::move(saved.pointer);
        marks_ = std::move(saved.marks);
    }
    std::vector<PendingReference> references;

private:
    std::string pointer_;
    // Length of pointer_ before each open token, innermost last; for "/a/b" pushed as two tokens
    // it holds 0 and 2.
    std::vector<size_t> marks_;
};

// Pushes a JSON pointer token for the life of the scope.
class PointerScope {
public:
    PointerScope(LoadContext& ctx, std::string_view token) : ctx_(ctx) { ctx_.Push(token); }
    PointerScope(LoadContext& ctx, size_t index) : ctx_(ctx) { ctx_.Push(index); }
    // Runs during unwinding too, so the context is balanced again after a ContentError.
    ~PointerScope() { ctx_.Pop(); }
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;

private:
    LoadContext& ctx_;
};

// Maps objects of a template subtree to their copies while Instantiate copies fields.
class CloneContext {
public:
    // Keyed by slot index alone, which is unique among live objects, so the sources must stay
    // alive while the map is in use. Pairs have to be added before the fields that refer to them
    // are copied, or Map returns the original.
    void Add(const Object* source, Object* copy) { map_[source->id().index] = copy; }
    // The copy of `source` when it is inside the copied subtree, else `source` itself.
    Object* Map(Object* source) const {
        if (source == nullptr)
            return nullptr;
        auto it = map_.find(source->id().index);
        return it != map_.end() ? it->second : source;
    }

private:
    std::unordered_map<uint32_t, Object*> map_;
};

// Holds no state; it is handed through nested dump calls as part of their common signature.
class DumpContext {};

// ---- Enums, written by member name -------------------------------------------------------

struct EnumInfo {
    std::string name;
    // Name and value pairs in the order given to PEL_ENUM. If two names share a value, FindValue
    // returns the first, so that name is the one dumped.
    std::vector<std::pair<std::string, long long>> members;
    const std::pair<std::string, long long>* FindName(std::string_view n) const;
    const std::pair<std::string, long long>* FindValue(long long v) const;
    std::string Names() const;  // "\"a\", \"b\""
};

// `values` must be in the same order as the names in `member_list`, because they are matched by
// position.
EnumInfo MakeEnumInfo(const char* name, const char* member_list, std::vector<long long> values);

// Lists an enum's members once, after its declaration, in the same namespace:
//   enum class StatType { health = 0, energy = 1 };
//   PEL_ENUM(StatType, health, energy)
#define PEL_ENUM(E, ...)                                                                     \
    inline const ::engine::EnumInfo& PelEnumInfo(E*) {                                       \
        using enum E;                                                                        \
        static const ::engine::EnumInfo info = ::engine::MakeEnumInfo(#E, #__VA_ARGS__, [] { \
            std::vector<long long> v;                                                        \
            for (E e : {__VA_ARGS__})                                                        \
                v.push_back(static_cast<long long>(e));                                      \
            return v;                                                                        \
        }());                                                                                \
        return info;                                                                         \
    }

// The null pointer is there for its type alone: argument-dependent lookup uses it to find
// PelEnumInfo in the enum's own namespace. This is why PEL_ENUM has to stand in the same namespace
// as the enum.
template <class E>
const EnumInfo& EnumInfoOf() {
    return PelEnumInfo(static_cast<E*>(nullptr));
}
template <class E>
std::string EnumName(E value) {
    // A value without a listed name, such as a combination of flags, comes back as its number.
    const auto* m = EnumInfoOf<E>().FindValue(static_cast<long long>(value));
    return m != nullptr ? m->first : std::to_string(static_cast<long long>(value));
}

// ---- Field kinds ---------------------------------------------------------------------------

template <class T, class Enable = void>
struct FieldTraits;

// Matches types that offer PelRecordType(), which PEL_RECORD declares. It selects the
// nested-object traits below and the right lookup in TypeBuilder.
template <class T>
concept Record = requires {
    T::PelRecordType();
};

template <>
struct FieldTraits<bool> {
    static std::string Expected() { return "a bool"; }
    static void Load(bool& out, const Json& j, LoadContext& ctx) {
        // No conversion is made: 0, 1 and "true" are refused.
        if (!j.is_boolean())
            ctx.Expected(Expected(), j);
        out = j.get<bool>();
    }
    static Json Dump(const bool& v, const DumpContext&) { return v; }
    static void Copy(const bool& src, bool& dst, const CloneContext&) { dst = src; }
};

// Accepts integers that fit T and refuses the rest, so nothing is wrapped or cut. For an 8-bit
// unsigned field 255 loads, while 256 and -1 are out of range; 3.0 is not an integer to the JSON
// library and is refused by type.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string Expected() { return "an integer"; }
    static void Load(T& out, const Json& j, LoadContext& ctx) {
        if (j.is_number_integer()) {
            // The JSON parser stores non-negative integers as unsigned, so values above the signed
            // 64-bit maximum are compared here without passing through a signed type.
            if (j.is_number_unsigned()) {
                auto v = j.get<unsigned long long>();
                if (v > static_cast<unsigned long long>(std::numeric_limits<T>::max())) {
                    ctx.Fail("integer " + j.dump() + " is out of range");
                }
                out = static_cast<T>(v);
                return;
            }
            auto v = j.get<long long>();
            // The upper limit is compared as unsigned, so that the maximum of a 64-bit unsigned T
            // does not turn negative. The v > 0 test comes first because a negative v cast to
            // unsigned would look huge and be refused.
            if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<unsigned long long>(v) >
                              static_cast<unsigned long long>(std::numeric_limits<T>::max()))) {
                ctx.Fail("integer " + j.dump() + " is out of range");
            }
            out = static_cast<T>(v);
            return;
        }
        ctx.Expected(Expected(), j);
    }
    static Json Dump(const T& v, const DumpContext&) { return v; }
    static void Copy(const T& src, T& dst, const CloneContext&) { dst = src; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Expected() { return "a number"; }
    static void Load(T& out, const Json& j, LoadContext& ctx) {
        if (!j.is_number())
            ctx.Expected(Expected(), j);
        // A number past the type's range would silently become infinity.
        const double value = j.get<double>();
        // Written as a negated <= so that NaN, which fails every comparison, is refused as well.
        // For a float field 1e39 fails, since the largest float is about 3.4e38.
        if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<T>::max())))
            ctx.Fail("number " + j.dump() + " is outside the range of a " + RangeName());
        out = static_cast<T>(value);
    }
    static const char* RangeName() { return sizeof(T) == sizeof(float) ? "float" : "double"; }
    static Json Dump(const T& v, const DumpContext&) {
        // JSON has no infinity and the library would write null, so the dump spells it out as
        // text.
        if (std::isinf(v))
            return v > 0 ? "Infinity" : "-Infinity";
        return v;
    }
    static void Copy(const T& src, T& dst, const CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<std::string> {
    static std::string Expected() { return "a string"; }
    static void Load(std::string& out, const Json& j, LoadContext& ctx) {
        if (!j.is_string())
            ctx.Expected(Expected(), j);
        out = j.get<std::string>();
    }
    static Json Dump(const std::string& v, const DumpContext&) { return v; }
    static void Copy(const std::string& src, std::string& dst, const CloneContext&) { dst = src; }
};

// Files hold the member's name, not its number, so renumbering an enum leaves them valid while
// renaming a member breaks them. The enum needs a PEL_ENUM listing to be used as a field.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string Expected() { return "one of " + EnumInfoOf<E>().Names(); }
    static void Load(E& out, const Json& j, LoadContext& ctx) {
        if (!j.is_string())
            ctx.Expected(Expected(), j);
        const auto* m = EnumInfoOf<E>().FindName(j.get<std::string>());
        if (m == nullptr)
            ctx.Expected(Expected(), j);
        out = static_cast<E>(m->second);
    }
    static Json Dump(const E& v, const DumpContext&) {
        const auto* m = EnumInfoOf<E>().FindValue(static_cast<long long>(v));
        // A value that matches no listed member is dumped as its number rather than lost.
        if (m == nullptr)
            return static_cast<long long>(v);
        return m->first;
    }
    static void Copy(const E& src, E& dst, const CloneContext&) { dst = src; }
};

// Fixed-size float tuples: vectors, Euler rotations, colours.
void LoadFloats(float* out, size_t min_count, size_t max_count, const Json& j, LoadContext& ctx,
                const std::string& expected);

template <>
struct FieldTraits<Vector2> {
    static std::string Expected() { return "an array of 2 numbers"; }
    static void Load(Vector2& out, const Json& j, LoadContext& ctx) {
        // Left uninitialised because LoadFloats either fills both entries or throws.
        float f[2];
        LoadFloats(f, 2, 2, j, ctx, Expected());
        out = Vector2(f[0], f[1]);
    }
    static Json Dump(const Vector2& v, const DumpContext&) { return Json::array({v.x, v.y}); }
    static void Copy(const Vector2& src, Vector2& dst, const CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<Vector3> {
    static std::string Expected() { return "an array of 3 numbers"; }
    static void Load(Vector3& out, const Json& j, LoadContext& ctx) {
        float f[3];
        LoadFloats(f, 3, 3, j, ctx, Expected());
        out = Vector3(f[0], f[1], f[2]);
    }
    static Json Dump(const Vector3& v, const DumpContext&) { return Json::array({v.x, v.y, v.z}); }
    static void Copy(const Vector3& src, Vector3& dst, const CloneContext&) { dst = src; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quaternion> {
    static std::string Expected() { return "an array of 3 numbers (Euler degrees)"; }
    static void Load(Quaternion& out, const Json& j, LoadContext& ctx) {
        float f[3];
        LoadFloats(f, 3, 3, j, ctx, Expected());
        // The file's numbers are x, y and z angles, in the order Dump writes them back.
        out = Quaternion::Euler(f[0], f[1], f[2]);
    }
    static Json Dump(const Quaternion& q, const DumpContext&);
    static void Copy(const Quaternion& src, Quaternion& dst, const CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<Color> {
    static std::string Expected() {
        return "an array of 3 or 4 numbers or a \"#RRGGBB[AA]\" string";
    }
    static void Load(Color& out, const Json& j, LoadContext& ctx);
    static Json Dump(const Color& c, const DumpContext&) {
        // Writes the four-number form even when the colour was loaded from a hex string.
        return Json::array({c.r, c.g, c.b, c.a});
    }
    static void Copy(const Color& src, Color& dst, const CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<AnimationCurve> {
    static std::string Expected() {
        return "an array of keys [time, value] or [time, value, inTangent, outTangent]";
    }
    static void Load(AnimationCurve& out, const Json& j, LoadContext& ctx);
    static Json Dump(const AnimationCurve& c, const DumpContext&);
    static void Copy(const AnimationCurve& src, AnimationCurve& dst, const CloneContext&) {
        dst = src;
    }
};

// Works for whatever element type has traits of its own, including nested vectors, records and
// handles. Elements go through those traits one by one, so errors carry an index and handles get
// remapped on copy.
template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string Expected() { return "an array of " + FieldTraits<T>::Expected(); }
    static void Load(std::vector<T>& out, const Json& j, LoadContext& ctx) {
        if (!j.is_array())
            ctx.Expected(Expected(), j);
        // Clearing before the resize makes the elements fresh. Without it, old elements would
        // survive and lend their values to record fields the file leaves out.
        out.clear();
        out.resize(j.size());  // sized first: deferred references keep element addresses
        for (size_t i = 0; i < j.size(); ++i) {
            PointerScope scope(ctx, i);
            FieldTraits<T>::Load(out[i], j[i], ctx);
        }
    }
    static Json Dump(const std::vector<T>& v, const DumpContext& dc) {
        Json a = Json::array();
        for (const T& e : v)
            a.push_back(FieldTraits<T>::Dump(e, dc));
        return a;
    }
    static void Copy(const std::vector<T>& src, std::vector<T>& dst, const CloneContext& cc) {
        // A plain vector assignment would keep handles pointing into the template; copying by
        // element lets the clone context redirect them.
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i)
            FieldTraits<T>::Copy(src[i], dst[i], cc);
    }
};

template <class T, size_t N>
struct FieldTraits<std::array<T, N>> {
    static std::string Expected() {
        return "an array of " + std::to_string(N) + " of " + FieldTraits<T>::Expected();
    }
    static void Load(std::array<T, N>& out, const Json& j, LoadContext& ctx) {
        // The count must be exactly N: for an array of 3, both 2 and 4 elements are refused before
        // anything is stored.
        if (!j.is_array() || j.size() != N)
            ctx.Expected(Expected(), j);
        for (size_t i = 0; i < N; ++i) {
            PointerScope scope(ctx, i);
            FieldTraits<T>::Load(out[i], j[i], ctx);
        }
    }
    static Json Dump(const std::array<T, N>& v, const DumpContext& dc) {
        Json a = Json::array();
        for (const T& e : v)
            a.push_back(FieldTraits<T>::Dump(e, dc));
        return a;
    }
    static void Copy(const std::array<T, N>& src, std::array<T, N>& dst, const CloneContext& cc) {
        for (size_t i = 0; i < N; ++i)
            FieldTraits<T>::Copy(src[i], dst[i], cc);
    }
};

// Reads a JSON object into the fields of `type` held at `holder`; unknown keys are errors.
void LoadFields(const TypeInfo& type, void* holder, const Json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> extra_keys = {});
// Here, as in LoadFields and CopyFields, `holder` has lost its type: it must point to the
// Component base for component types and to the record itself for record types, as
// TypeBuilder::Self expects.
Json DumpFields(const TypeInfo& type, const void* holder, const DumpContext& dc);
// `src` and `dst` must both be of the given type. References are translated through `cc`, so the
// copies have to be in its map beforehand.
void CopyFields(const TypeInfo& type, const void* src, void* dst, const CloneContext& cc);

// Nests a record as a JSON object by running the field functions on it, so records can contain
// records. Fields the object leaves out keep the values the record already had.
template <Record T>
struct FieldTraits<T> {
    static std::string Expected() { return "an object (" + T::PelRecordType().name + ")"; }
    static void Load(T& out, const Json& j, LoadContext& ctx) {
        if (!j.is_object())
            ctx.Expected(Expected(), j);
        LoadFields(T::PelRecordType(), &out, j, ctx);
    }
    static Json Dump(const T& v, const DumpContext& dc) {
        return DumpFields(T::PelRecordType(), &v, dc);
    }
    static void Copy(const T& src, T& dst, const CloneContext& cc) {
        CopyFields(T::PelRecordType(), &src, &dst, cc);
    }
};

// Object and component references: {"ref": "World/Water"} or
// {"ref": "World/Player", "component": "PlayerController"}, or null for none.
GameObject* AsGameObject(Object* object);
// Returns a component of `target` or raises a content error, so the result is not null. `wanted`
// may be null for types without type information; `accepts` then does the matching.
Object* FindReferenceTarget(GameObject* target, const TypeInfo* wanted, std::string_view component,
                            LoadContext& ctx, bool (*accepts)(Object*));
Json DumpReference(const Object* target);

// Loads in two steps, because the target may appear later in the file. Load checks the shape and
// queues the path; the queued setter finds the object's component and fills the handle once the
// tree exists.
template <class T>
struct FieldTraits<Handle<T>> {
    static std::string Expected() {
        return "null or {\"ref\": \"path\"" +
               std::string(std::is_same_v<T, GameObject> ? "" : ", \"component\": \"Type\"") + "}";
    }
    static void Load(Handle<T>& out, const Json& j, LoadContext& ctx) {
        // The handle reads as none from here until the queued reference is resolved, and stays so
        // for null.
        out.Reset();
        if (j.is_null())
            return;
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
            ctx.Expected(Expected(), j);
        }
        std::string component;
        // Goes through the remaining keys so that a misspelt one is an error at its own pointer
        // instead of being ignored.
        for (const auto& [key, value] : j.items()) {
            if (key == "ref")
                continue;
            if (key == "component" && value.is_string()) {
                component = value.template get<std::string>();
                continue;
            }
            PointerScope scope(ctx, key);
            ctx.Fail("unknown key \"" + key +
                     "\" in a reference (expected \"ref\", \"component\")");
        }
        // The setter keeps this address, so the field must not move or be destroyed before the
        // references are resolved. Growing a vector that holds it would leave the pointer
        // dangling.
        Handle<T>* slot = &out;
        ctx.DeferReference(j["ref"].get<std::string>(),
                           [slot, component](GameObject* target, LoadContext& c) {
                               *slot = Handle<T>(Resolve(target, component, c));
                           });
    }
    static Json Dump(const Handle<T>& h, const DumpContext&) {
        // T may be an interface that does not derive from Object, so the real object is reached by
        // dynamic_cast.
        return DumpReference(dynamic_cast<const Object*>(h.get()));
    }
    // A target inside the copied subtree is swapped for its copy, and one outside stays shared. If
    // a template's door refers to its own hinge, the new door refers to the new hinge, while both
    // doors keep the same lamp elsewhere in the scene.
    static void Copy(const Handle<T>& src, Handle<T>& dst, const CloneContext& cc) {
        T* target = src.get();
        // A target that has since been destroyed is copied as none, not as a stale id.
        if (target == nullptr) {
            dst.Reset();
            return;
        }
        Object* mapped = cc.Map(dynamic_cast<Object*>(target));
        dst = Handle<T>(dynamic_cast<T*>(mapped));
    }

private:
    // Turns the found object into what the handle wants: the object itself for GameObject handles,
    // otherwise one of its components.
    static T* Resolve(GameObject* target, const std::string& component, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, GameObject>) {
            if (!component.empty())
                ctx.Fail("a game object reference names no component");
            return target;
        } else {
            const TypeInfo* wanted = nullptr;
            // Interfaces need not have a StaticType. For them `wanted` stays null and the
            // dynamic_cast below decides alone whether a component fits.
            if constexpr (requires { T::StaticType(); })
                wanted = &T::StaticType();
            Object* found = FindReferenceTarget(target, wanted, component, ctx, [](Object* o) {
                return dynamic_cast<T*>(o) != nullptr;
            });
            return dynamic_cast<T*>(found);
        }
    }
};

// Unlike object references, assets are loaded on the spot, so a failed load is reported at the
// field's own pointer. The path is kept beside the asset because Dump writes the path.
template <class T>
struct FieldTraits<AssetRef<T>> {
    static std::string Expected() {
        return std::string("null or a path to a ") + AssetTraits<T>::kKind;
    }
    static void Load(AssetRef<T>& out, const Json& j, LoadContext& ctx) {
        // Emptied first, so null clears a default the field may have been given.
        out = {};
        if (j.is_null())
            return;
        if (!j.is_string())
            ctx.Expected(Expected(), j);
        out.path = j.get<std::string>();
        auto loaded = AssetTraits<T>::Load(out.path);
        if (!loaded)
            ctx.Fail(loaded.error());
        out.asset = loaded.value();
    }
    static Json Dump(const AssetRef<T>& a, const DumpContext&) {
        return a.path.empty() ? Json(nullptr) : Json(a.path);
    }
    static void Copy(const AssetRef<T>& src, AssetRef<T>& dst, const CloneContext&) { dst = src; }
};

// ---- Type builders -------------------------------------------------------------------------

template <class T>
class TypeBuilder {
public:
    // Writes straight into `info`, which must outlive the builder. The methods return the builder
    // so that calls can be chained, with limits such as AtLeast following their field.
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Inherit the fields and methods of a base component or record type.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // Asking for the base's type builds it if that has not happened yet, so the order in which
        // types register at start-up does not matter.
        const TypeInfo& base = TypeOf<B>();
        info_.base = &base;
        // The base entries are appended unchecked, while Replace looks just at entries already
        // listed. Call Base before listing the type's own fields and methods, or a redefined name
        // ends up in the list twice.
        info_.fields.insert(info_.fields.end(), base.fields.begin(), base.fields.end());
        info_.methods.insert(info_.methods.end(), base.methods.begin(), base.methods.end());
        // An order of 0 counts as not set and takes the base's. A type that wants 0 under a base
        // with another order has to call ExecutionOrder(0) after Base.
        if (info_.executionOrder == 0)
            info_.executionOrder = base.executionOrder;
        // Flags are merged with "or": what the base has switched on stays on in the derived type.
        info_.allowMultiple = info_.allowMultiple || base.allowMultiple;
        info_.onePerScene = info_.onePerScene || base.onePerScene;
        return *this;
    }

    // The last field listed must hold at least `min` (a count from 0, a size from 1): a value
    // below is a content error naming the field, not a silent negative.
    TypeBuilder& AtLeast(double min) {
        PEL_ASSERT(!info_.fields.empty(), "AtLeast follows the field it limits");
        FieldInfo& f = info_.fields.back();
        // Wraps the existing loader, which is copied into the closure before f.load is replaced,
        // so the new function calls the old one and not itself. Limits can therefore be stacked on
        // one field.
        f.load = [load = f.load, dump = f.dump, min](void* holder, const Json& j,
                                                     LoadContext& ctx) {
            load(holder, j, ctx);
            // Reads the stored value back through dump, since the wrapper does not know the
            // field's C++ type. Values that do not dump as a number, such as vectors, are not
            // compared.
            const Json value = dump(holder, DumpContext{});
            if (value.is_number() && value.get<double>() < min)
                ctx.Fail(fmt::format("must be at least {}, found {}", min, j.dump()));
        };
        return *this;
    }

    // The last field listed must hold more than 0 (a radius, a length, a mass): 0 or less is a
    // content error naming the field.
    TypeBuilder& Positive() {
        PEL_ASSERT(!info_.fields.empty(), "Positive follows the field it limits");
        FieldInfo& f = info_.fields.back();
        f.load = [load = f.load, dump = f.dump](void* holder, const Json& j, LoadContext& ctx) {
            load(holder, j, ctx);
            const Json value = dump(holder, DumpContext{});
            // The negated form refuses NaN along with 0 and below. This differs from AtLeast(0),
            // which lets 0 through.
            if (value.is_number() && !(value.get<double>() > 0.0))
                ctx.Fail(fmt::format("must be more than 0, found {}", j.dump()));
        };
        return *this;
    }

    // Several of the type may sit on one object; by default a second one is refused.
    TypeBuilder& AllowMultiple() {
        info_.allowMultiple = true;
        return *this;
    }
    // A second one in the same scene is refused.
    TypeBuilder& OnePerScene() {
        info_.onePerScene = true;
        return *this;
    }

    // Lower runs earlier. The game scene controller uses a large negative value.
    TypeBuilder& ExecutionOrder(int order) {
        info_.executionOrder = order;
        return *this;
    }

    // Builds three closures around the member pointer, so the rest of the engine can load, dump
    // and copy the field without knowing its type. M needs a FieldTraits specialisation, otherwise
    // this does not compile.
    template <class C, class M>
    TypeBuilder& Field(const char* name, M C::*member) {
        // C can be a base of T: the address of an inherited member has the type of the class that
        // declares it, even when written as &PelSelf::name.
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.expected = FieldTraits<M>::Expected();
        f.load = [member](void* holder, const Json& j, LoadContext& ctx) {
            FieldTraits<M>::Load(Self(holder)->*member, j, ctx);
        };
        f.dump = [member](const void* holder, const DumpContext& dc) {
            return FieldTraits<M>::Dump(Self(holder)->*member, dc);
        };
        f.copy = [member](const void* src, void* dst, const CloneContext& cc) {
            FieldTraits<M>::Copy(Self(src)->*member, Self(dst)->*member, cc);
        };
        // Goes through Replace so that a field of the same name from Base is overridden instead of
        // doubled.
        Replace(info_.fields, std::move(f));
        return *this;
    }

    template <class C, class R>
    TypeBuilder& Method(const char* name, R (C::*method)()) {
        static_assert(std::is_base_of_v<Component, T>, "methods by name are for components");
        MethodInfo m;
        m.name = name;
        // An argument sent to a method without parameters is ignored, and a return value is
        // dropped.
        m.call = [method](Component* target, const Json*) { (static_cast<T*>(target)->*method)(); };
        Replace(info_.methods, std::move(m));
        return *this;
    }
    // For methods with one parameter, which arrives as JSON and is converted by the same traits
    // that fields use. Reference and const are stripped from A, so a const std::string& parameter
    // is held in a local string for the call.
    template <class C, class R, class A>
    TypeBuilder& Method(const char* name, R (C::*method)(A)) {
        static_assert(std::is_base_of_v<Component, T>, "methods by name are for components");
        using Arg = std::remove_cvref_t<A>;
        MethodInfo m;
        m.name = name;
        m.argument = ArgumentName<Arg>();
        m.call = [method](Component* target, const Json* argument) {
            // Without an argument the method still runs, with a value-initialised one: 0, false or
            // an empty string.
            Arg value{};
            if (argument != nullptr) {
                // A fresh context has an empty pointer, so an error from a badly typed argument
                // names the expected type but no place in a file.
                LoadContext ctx;
                FieldTraits<Arg>::Load(value, *argument, ctx);
            }
            (static_cast<T*>(target)->*method)(value);
        };
        Replace(info_.methods, std::move(m));
        return *this;
    }

private:
    // Picks the accessor by kind: PelRecordType for records, StaticType for components.
    template <class X>
    static const TypeInfo& TypeOf() {
        if constexpr (Record<X>) {
            return X::PelRecordType();
        } else {
            return X::StaticType();
        }
    }
    // Component holders are passed as Component* turned into void*, so they have to go back
    // through Component* before the cast down to T. A direct cast would give a wrong address when
    // T has another base placed ahead of Component.
    static T* Self(void* holder) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(holder));
        } else {
            return static_cast<T*>(holder);
        }
    }
    static const T* Self(const void* holder) { return Self(const_cast<void*>(holder)); }

    // Gives common argument types a short name. bool is tested before the integers because it
    // counts as integral too and would otherwise be called "int".
    template <class A>
    static std::string ArgumentName() {
        if constexpr (std::is_same_v<A, bool>)
            return "bool";
        else if constexpr (std::is_integral_v<A>)
            return "int";
        else if constexpr (std::is_floating_point_v<A>)
            return "float";
        else if constexpr (std::is_same_v<A, std::string>)
            return "string";
        else
            return FieldTraits<A>::Expected();
    }

    // A derived type's entry replaces the base's entry of the same name.
    template <class V, class E>
    static void Replace(V& list, E entry) {
        // Overwrites in place, so a redefined entry keeps the base's position in the list. With
        // base fields a, b and a derived a, the list stays a, b with the derived a first.
        for (auto& existing : list) {
            if (existing.name == entry.name) {
                existing = std::move(entry);
                return;
            }
        }
        list.push_back(std::move(entry));
    }

    TypeInfo& info_;
};

// Creates and fills the description of a component type, then registers it. It adds a new entry on
// each run, so it is reached through the static in T::StaticType(), which runs it once.
template <class T>
TypeInfo& BuildComponentType(const char* name) {
    auto* info = new TypeInfo();  // types live for the whole run
    info->name = name;
    info->hooks = T::PelHooks();
    // An abstract type gets no create function, as new T() would not compile for it; it still
    // serves as a base and as the wanted type of references.
    if constexpr (!std::is_abstract_v<T>) {
        info->create = [] { return std::unique_ptr<Component>(new T()); };
    }
    TypeBuilder<T> builder(*info);
    T::Reflect(builder);
    // Added last, so that a lookup by name finds the type with its fields and methods complete.
    TypeRegistry::Add(info);
    return *info;
}

// Same steps for a record, without the hooks, the create function and the registry entry: records
// are not looked up by name but reached through the C++ type of the field that holds them.
template <class T>
TypeInfo& BuildRecordType(const char* name) {
    auto* info = new TypeInfo();
    info->name = name;
    info->isRecord = true;
    TypeBuilder<T> builder(*info);
    T::Reflect(builder);
    return *info;
}

}  // namespace engine

// The member's own name becomes the key in scene files, so renaming a member changes the format.
// PelSelf is resolved where the macro is used, which must therefore be inside the type's own
// Reflect.
#define PEL_FIELD(r, name) (r).Field(#name, &PelSelf::name)
// The method's name is likewise the string callers use, so a rename must be carried through to
// them. An overloaded method is ambiguous here, because its address alone does not say which one
// is meant.
#define PEL_METHOD(r, name) (r).Method(#name, &PelSelf::name)

// Defines a component type declared with PEL_COMPONENT; registers it by name at start-up.
#define PEL_REGISTER_COMPONENT(T)                                                    \
    const ::engine::TypeInfo& T::StaticType() {                                      \
        static const ::engine::TypeInfo& type = ::engine::BuildComponentType<T>(#T); \
        return type;                                                                 \
    }                                                                                \
    [[maybe_unused]] static const ::engine::TypeInfo& pel_registered_##T = T::StaticType();

// A plain record nested in component fields (declared with PEL_RECORD).
#define PEL_RECORD(T)                                 \
public:                                               \
    using PelSelf = T;                                \
    static const ::engine::TypeInfo& PelRecordType(); \
    static void Reflect(::engine::TypeBuilder<T>& r);

// Builds the record's description on first use, usually when a field containing it asks for the
// expected text or loads. Unlike the component macro it forces nothing at start-up.
#define PEL_REGISTER_RECORD(T)                                                    \
    const ::engine::TypeInfo& T::PelRecordType() {                                \
        static const ::engine::TypeInfo& type = ::engine::BuildRecordType<T>(#T); \
        return type;                                                              \
    }
