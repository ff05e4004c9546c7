/*
 * Turns JSON scene and prefab documents into object trees that have not woken yet, and checks
 * content files by building them the same way and throwing the result away. Text is parsed, a
 * builder creates objects and loads their fields while the scene is staging, and references are
 * resolved in a second pass once the whole tree exists. Content errors travel as ContentError
 * exceptions up to the public entry points, which turn them into a Result naming file and
 * position. A build that is not committed is discarded when its builder goes out of scope, so
 * error paths and pure checks share one cleanup. The builder's context carries the current file,
 * pointer and reference base, and these must be switched on entering a prefab and restored on
 * leaving it.
 */
#include "engine/scene/SceneLoader.h"

#include <map>
#include <set>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Compared with the stack before a prefab is pushed, so sixteen may be open inside one another and
// the seventeenth is refused.
constexpr int kMaxPrefabDepth = 16;

std::string Location(const std::string& file, const std::string& pointer) {
    // An empty pointer means the document as a whole, which would otherwise leave nothing after
    // the colon.
    return file + ": " + (pointer.empty() ? std::string("(document)") : pointer);
}

// Line and column of a byte offset, for parse errors.
std::string LineColumn(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where nesting first goes deeper than the game's files ever do, or npos. Counted before the
// parse, since the parsed tree would be walked recursively (loading, dumping, freeing).
size_t TooDeepAt(const std::string& text) {
    int depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // An escape consumes the character after it, so an escaped quote does not end the
            // string. Brackets inside strings must not count as nesting, which is why strings are
            // tracked at all.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // The offset returned is that of the first bracket over the limit. Bracket kinds are
            // not matched against each other here; the parser that runs next rejects mismatched
            // ones.
            if (++depth > SceneLoader::kMaxJsonDepth)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

}  // namespace

Result<nlohmann::json> SceneLoader::Parse(const std::string& text, const std::string& file) {
    // Has to come before the parse: once a deep tree exists, even freeing it is part of the
    // problem.
    if (size_t deep = TooDeepAt(text); deep != std::string::npos) {
        return Error{file + ": (document): nested deeper than " + std::to_string(kMaxJsonDepth) +
                     " levels at " + LineColumn(text, deep)};
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // Keep the library's reason, drop its own position prefix.
        if (auto colon = what.find(": "); colon != std::string::npos) {
            what = what.substr(colon + 2);
        }
        return Error{file + ": (document): malformed JSON at " +
                     LineColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + what};
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double (1e400) and the like.
        std::string what = e.what();
        // These exceptions carry no byte position, so only the library's bracketed identifier is
        // cut off and no line is reported.
        if (auto bracket = what.find("] "); bracket != std::string::npos)
            what = what.substr(bracket + 2);
        return Error{file + ": (document): malformed JSON: " + what};
    }
}

// Builds objects from nodes while the scene is staging; undoes everything on failure.
class SceneBuilder {
public:
    SceneBuilder(Scene& scene, std::string file) : scene_(scene) { ctx_.file = std::move(file); }

    // Runs on every way out, early returns included. Without a Commit it removes each topmost
    // object of the build, and the subtrees go with them. Staging returns to its earlier value,
    // not simply to false, so a build nested inside a staged one leaves the outer one staged.
    ~SceneBuilder() {
        if (!committed_) {
            for (GameObject* root : roots_)
                scene_.DiscardUnwoken(root);
        }
        scene_.SetStaging(was_staging_);
    }

    // Must be called before anything is built; otherwise new objects could wake while their fields
    // and references are still unset.
    void Begin() {
        was_staging_ = scene_.staging();
        scene_.SetStaging(true);
    }

    void BuildDocument(const Json& document) {
        if (!document.is_object())
            ctx_.Expected("an object {\"objects\": [...]}", document);
        // Unknown keys are refused instead of ignored, so a misspelt "objects" is reported under
        // the name actually written.
        for (const auto& [key, value] : document.items()) {
            if (key != "objects") {
                PointerScope scope(ctx_, key);
                ctx_.Fail("unknown key \"" + key + "\" (a scene file holds \"objects\")");
            }
        }
        if (!document.contains("objects"))
            ctx_.Fail("missing \"objects\"");
        // Indexing a const JSON object with an absent key is undefined in this library, so the
        // contains check above has to come first. The same pattern is kept throughout the builder.
        const Json& objects = document["objects"];
        PointerScope scope(ctx_, "objects");
        if (!objects.is_array())
            ctx_.Expected("an array of object nodes", objects);
        for (size_t i = 0; i < objects.size(); ++i) {
            // A PointerScope adds its key or index to the error position for as long as it lives.
            // A bad tag in the second object is thus reported under objects, then index 1, then
            // tag.
            PointerScope item(ctx_, i);
            BuildNode(objects[i], nullptr);
        }
    }

    GameObject* BuildNode(const Json& node, Transform* parent) {
        if (!node.is_object())
            ctx_.Expected("an object node", node);
        // Decided before the key check, because a placement accepts a different set of keys and
        // checks them itself.
        if (node.contains("prefab"))
            return PlacePrefab(node, parent);
        static const std::initializer_list<std::string_view> kKeys = {
            "name", "tag", "layer", "active", "transform", "components", "children"};
        for (const auto& [key, value] : node.items()) {
            if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
                PointerScope scope(ctx_, key);
                ctx_.Fail("unknown key \"" + key +
                          "\" (a node has name, tag, layer, active, transform, components, "
                          "children, or prefab)");
            }
        }
        // The name is read ahead of the other keys because Create needs it; ApplyNodeKeys does not
        // handle "name".
        std::string name = "GameObject";
        if (node.contains("name")) {
            PointerScope scope(ctx_, "name");
            FieldTraits<std::string>::Load(name, node["name"], ctx_);
        }
        GameObject* go = Create(name, parent);
        ApplyNodeKeys(go, node, /*add_children=*/true);
        return go;
    }

    // Applies the keys that are present and leaves everything else as it is, so one routine serves
    // both to fill a new object and to override a placed prefab. The flag add_children only
    // decides how components are treated: when false, an entry first looks for an existing
    // component to change. Listed children are built and added in both cases.
    void ApplyNodeKeys(GameObject* go, const Json& node, bool add_children) {
        if (node.contains("tag")) {
            PointerScope scope(ctx_, "tag");
            std::string tag;
            FieldTraits<std::string>::Load(tag, node["tag"], ctx_);
            // The tag is read into a local and checked first, so the object does not receive an
            // unknown one.
            if (!Layers::IsTag(tag)) {
                ctx_.Fail("unknown tag \"" + tag + "\" (tags are listed in assets/layers.json)");
            }
            go->tag = tag;
        }
        if (node.contains("layer")) {
            PointerScope scope(ctx_, "layer");
            const Json& layer = node["layer"];
            if (layer.is_string()) {
                int index = Layers::NameToLayer(layer.get<std::string>());
                if (index < 0) {
                    ctx_.Fail("unknown layer \"" + layer.get<std::string>() +
                              "\" (layers are named in assets/layers.json)");
                }
                go->layer = index;
            } else if (layer.is_number_integer() && layer.get<int>() >= 0 &&
                       layer.get<int>() < 32) {
                go->layer = layer.get<int>();
            } else {
                ctx_.Expected("a layer name or a number 0..31", layer);
            }
        }
        if (node.contains("active")) {
            PointerScope scope(ctx_, "active");
            // Written straight into the field, so no active-change handling runs on a half-built
            // object.
            FieldTraits<bool>::Load(go->active_self_, node["active"], ctx_);
        }
        if (node.contains("transform")) {
            PointerScope scope(ctx_, "transform");
            const Json& t = node["transform"];
            if (!t.is_object())
                ctx_.Expected("an object {position, rotation, scale}", t);
            Transform* tr = go->transform();
            // Each key is loaded on its own. A placement that gives only "position" therefore
            // keeps the rotation and scale that came from the prefab.
            for (const auto& [key, value] : t.items()) {
                PointerScope field(ctx_, key);
                if (key == "position") {
                    FieldTraits<Vector3>::Load(tr->localPosition, value, ctx_);
                } else if (key == "rotation") {
                    FieldTraits<Quaternion>::Load(tr->localRotation, value, ctx_);
                } else if (key == "scale") {
                    FieldTraits<Vector3>::Load(tr->localScale, value, ctx_);
                } else {
                    ctx_.Fail("unknown key \"" + key +
                              "\" (a transform has position, rotation, scale)");
                }
            }
        }
        if (node.contains("components")) {
            PointerScope scope(ctx_, "components");
            const Json& list = node["components"];
            if (!list.is_array())
                ctx_.Expected("an array of components", list);
            for (size_t i = 0; i < list.size(); ++i) {
                PointerScope item(ctx_, i);
                BuildComponent(go, list[i], /*override_existing=*/!add_children);
            }
        }
        if (node.contains("children")) {
            PointerScope scope(ctx_, "children");
            const Json& list = node["children"];
            if (!list.is_array())
                ctx_.Expected("an array of object nodes", list);
            for (size_t i = 0; i < list.size(); ++i) {
                PointerScope item(ctx_, i);
                // Recurses with this object as the parent, so a child may itself be a prefab
                // placement.
                BuildNode(list[i], go->transform());
            }
        }
    }

    void BuildComponent(GameObject* go, const Json& entry, bool override_existing) {
        if (!entry.is_object())
            ctx_.Expected("a component {\"type\": ...}", entry);
        if (!entry.contains("type") || !entry["type"].is_string()) {
            ctx_.Fail("a component needs \"type\", the name of its type");
        }
        std::string type_name = entry["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(type_name);
        if (type == nullptr) {
            PointerScope scope(ctx_, "type");
            ctx_.Fail("unknown component type \"" + type_name + "\"");
        }
        // Each object already has its transform, reached through transform() above, so an entry
        // for it is refused with a pointer to the right key.
        if (type == &Transform::StaticType()) {
            PointerScope scope(ctx_, "type");
            ctx_.Fail("the transform is set with the node's \"transform\" key");
        }
        // A type without a create function can be registered and found by name but not added to an
        // object.
        if (!type->create) {
            PointerScope scope(ctx_, "type");
            ctx_.Fail("component type \"" + type_name + "\" is abstract");
        }
        Component* c = nullptr;
        // Overrides match on the exact type, so a component of a derived type is not picked. The
        // first match wins: with two components of one type on the prefab root, two override
        // entries both change the first. When nothing matches, the entry adds a new component and
        // the limits below apply.
        if (override_existing) {
            for (const auto& existing : go->components()) {
                if (&existing->GetType() == type) {
                    c = existing.get();
                    break;
                }
            }
        }
        if (c == nullptr) {
            if (!type->allowMultiple) {
                for (const auto& existing : go->components()) {
                    if (&existing->GetType() == type) {
                        PointerScope scope(ctx_, "type");
                        ctx_.Fail("a second " + type_name + " on one object");
                    }
                }
            }
            if (type->onePerScene) {
                // emplace keeps an existing entry, so a second placement leaves the first location
                // in the map for the message. Components placed through prefabs are counted as
                // well, while an override that found its component skips this, having been counted
                // when the prefab was built.
                auto [first, fresh] =
                    one_per_scene_.emplace(type, Location(ctx_.file, ctx_.pointer()));
                if (!fresh) {
                    PointerScope scope(ctx_, "type");
                    ctx_.Fail("a second " + type_name + " in the scene (the first is at " +
                              first->second + ")");
                }
            }
            c = go->AddComponent(*type);
        }
        if (entry.contains("enabled")) {
            PointerScope scope(ctx_, "enabled");
            bool enabled = true;
            FieldTraits<bool>::Load(enabled, entry["enabled"], ctx_);
            // Set directly, like the active flag, so that no enable or disable handling runs
            // during the build.
            c->enabled_ = enabled;
        }
        // The two keys listed last were dealt with above and are not fields of the component.
        // References met while loading wait in the context until ResolveReferences.
        LoadFields(*type, static_cast<void*>(c), entry, ctx_, {"type", "enabled"});
    }

    GameObject* PlacePrefab(const Json& node, Transform* parent) {
        std::string path;
        {
            PointerScope scope(ctx_, "prefab");
            FieldTraits<std::string>::Load(path, node["prefab"], ctx_);
            if (!Assets::Exists(path))
                ctx_.Fail("missing prefab \"" + path + "\"");
            // The stack holds only the prefabs being built right now. If A places B and B places
            // A, the stack is A, B when A comes up again and the build fails; placing A twice side
            // by side is fine, since it has been popped by then.
            if (std::find(prefab_stack_.begin(), prefab_stack_.end(), path) !=
                prefab_stack_.end()) {
                ctx_.Fail("prefab \"" + path + "\" places itself");
            }
            if (prefab_stack_.size() >= static_cast<size_t>(kMaxPrefabDepth)) {
                ctx_.Fail("prefabs nested too deep");
            }
        }
        const Json& prefab = LoadPrefabDocument(path);
        // Read the prefab in its own file's terms, then apply this node's overrides.
        std::string outer_file = ctx_.file;
        std::string outer_pointer = ctx_.pointer();
        LoadContext::SavedPointer outer_scopes = ctx_.SavePointer();
        GameObject* outer_base = ctx_.reference_base;
        ctx_.file = Assets::Resolve(path).string();
        ctx_.ResetPointer("");
        prefab_stack_.push_back(path);
        GameObject* root = nullptr;
        try {
            // A prefab file may itself be a placement of another prefab with overrides. A document
            // that is not an object has no such key and goes to BuildPrefabRoot, which reports it.
            if (prefab.contains("prefab")) {
                root = PlacePrefab(prefab, parent);
            } else {
                root = BuildPrefabRoot(prefab, parent);
            }
        } catch (ContentError& e) {
            // Each level adds its own placement as the exception passes, so a nested failure lists
            // the innermost placement first. The context file is left at the failing prefab, which
            // is what the final message names, and the stack need not be popped because the
            // callers give up the build.
            e.message += " (in prefab placed at " + Location(outer_file, outer_pointer) + ")";
            throw;
        }
        // Everything is put back before the overrides are read: they were written in the placing
        // file, so their errors and relative references belong to it.
        prefab_stack_.pop_back();
        ctx_.file = outer_file;
        ctx_.RestorePointer(std::move(outer_scopes));
        ctx_.reference_base = outer_base;

        for (const auto& [key, value] : node.items()) {
            static const std::initializer_list<std::string_view> kKeys = {
                "prefab", "name", "tag", "layer", "active", "transform", "components", "children"};
            if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
                PointerScope scope(ctx_, key);
                ctx_.Fail("unknown key \"" + key + "\" in a prefab placement");
            }
        }
        // Handled here because the root already exists under the prefab's own name and
        // ApplyNodeKeys skips this key.
        if (node.contains("name")) {
            PointerScope scope(ctx_, "name");
            FieldTraits<std::string>::Load(root->name, node["name"], ctx_);
        }
        ApplyNodeKeys(root, node, /*add_children=*/false);
        return root;
    }

    GameObject* BuildPrefabRoot(const Json& prefab, Transform* parent) {
        // The root is created first so references inside the prefab can start at it.
        if (!prefab.is_object())
            ctx_.Expected("an object node", prefab);
        std::string name = "GameObject";
        if (prefab.contains("name")) {
            PointerScope scope(ctx_, "name");
            FieldTraits<std::string>::Load(name, prefab["name"], ctx_);
        }
        static const std::initializer_list<std::string_view> kKeys = {
            "name", "tag", "layer", "active", "transform", "components", "children"};
        for (const auto& [key, value] : prefab.items()) {
            if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
                PointerScope scope(ctx_, key);
                ctx_.Fail("unknown key \"" + key + "\" in a prefab root");
            }
        }
        GameObject* root = Create(name, parent);
        GameObject* outer_base = ctx_.reference_base;
        // Relative references loaded from here on start at this root. A nested prefab sets its own
        // root and puts this one back, so fields read after it still resolve against the right
        // object.
        ctx_.reference_base = root;
        ApplyNodeKeys(root, prefab, /*add_children=*/true);
        ctx_.reference_base = outer_base;
        return root;
    }

    const Json& LoadPrefabDocument(const std::string& path) {
        // A prefab placed many times is read and parsed once per builder. The key is the path as
        // written in the document.
        auto it = prefabs_.find(path);
        if (it != prefabs_.end())
            return it->second;
        auto text = ReadTextFile(Assets::Resolve(path), FileKind::Prefab);
        if (!text)
            ctx_.Fail(text.error());
        auto parsed = SceneLoader::Parse(text.value(), Assets::Resolve(path).string());
        if (!parsed)
            ctx_.Fail(parsed.error());
        // Callers keep this reference while nested placements add more entries. That works because
        // a std::map does not move its elements on insertion; a container that relocates them
        // would leave the reference dangling.
        return prefabs_.emplace(path, std::move(parsed.value())).first->second;
    }

    // Runs after all nodes are built, so a field may refer to an object that appears later in the
    // document. A leading slash, or the lack of a base, makes a path absolute; otherwise it starts
    // at the base, and an empty path or "." means the base itself.
    void ResolveReferences(bool skip_absolute_in_prefab) {
        for (auto& ref : ctx_.references) {
            // The recorded file and pointer are put back first, so a failure is reported at the
            // field that holds the reference, possibly inside a prefab.
            ctx_.file = ref.file;
            ctx_.ResetPointer(ref.pointer);
            GameObject* target = nullptr;
            bool absolute = ref.base == nullptr || (!ref.path.empty() && ref.path.front() == '/');
            if (!absolute) {
                if (ref.path.empty() || ref.path == ".") {
                    target = ref.base;
                } else if (Transform* t = ref.base->transform()->Find(ref.path)) {
                    target = t->gameObject();
                }
            } else {
                // Such a reference is left unset. It can only be judged once the prefab has
                // surroundings to look in.
                if (skip_absolute_in_prefab && ref.base != nullptr)
                    continue;
                target = FindAbsolute(ref.path);
            }
            if (target == nullptr)
                ctx_.Fail("no object at path \"" + ref.path + "\"");
            ref.set(target, ctx_);
        }
    }

    GameObject* FindAbsolute(std::string_view path) const {
        if (!path.empty() && path.front() == '/')
            path.remove_prefix(1);
        // For "/Hud/Panel/Label" the slash is dropped, "Hud" must be the root's name and
        // "Panel/Label" is looked up below it. A path without a further slash names the root
        // itself. A root with the right name but without the rest is passed over, and the search
        // goes on.
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        auto search = [&](GameObject* root) -> GameObject* {
            if (root->name != first)
                return nullptr;
            if (slash == std::string_view::npos)
                return root;
            Transform* t = root->transform()->Find(path.substr(slash + 1));
            return t != nullptr ? t->gameObject() : nullptr;
        };
        for (GameObject* root : roots_) {
            if (GameObject* found = search(root))
                return found;
        }
        // Objects of this build take precedence. Of those already in the scene only persistent
        // roots qualify, since the others end with the scene and a reference to them would not
        // outlast the load; roots being destroyed are skipped for the same reason.
        for (GameObject* root : scene_.roots()) {
            if (!root->persistent_ || root->isDestroying())
                continue;
            if (GameObject* found = search(root))
                return found;
        }
        return nullptr;
    }

    // Objects placed under a parent this builder did not make count as roots of the build too,
    // so a failure removes them and a success wakes them.
    GameObject* Create(const std::string& name, Transform* parent) {
        GameObject* go = scene_.CreateGameObject(name, parent);
        // Only the topmost objects are listed. When a prefab is built under an existing parent,
        // its root is listed because that parent is not in made_, while its children are not, as
        // their parent is. Listing them too would discard or wake them twice.
        if (parent == nullptr || made_.count(parent->gameObject()) == 0)
            roots_.push_back(go);
        made_.insert(go);
        return go;
    }

    // Call only after references are resolved; from then on the destructor leaves the objects
    // alone and just restores staging.
    void Commit() { committed_ = true; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    LoadContext& ctx() { return ctx_; }

private:
    Scene& scene_;
    // Shared by all loads of one build: the current file and pointer, the reference base and the
    // references still to resolve.
    LoadContext ctx_;
    std::vector<GameObject*> roots_;
    // Paths of the prefabs currently open, outermost first.
    std::vector<std::string> prefab_stack_;
    // Where the scene's one-per-scene components (the scene controller) were placed.
    std::map<const TypeInfo*, std::string> one_per_scene_;
    std::map<std::string, Json> prefabs_;
    // Everything this builder created, used to tell its own parents from ones that were there
    // before.
    std::set<const GameObject*> made_;
    bool committed_ = false;
    bool was_staging_ = false;
};

namespace {
std::string Describe(const ContentError& e, const std::string& file) {
    return Location(file, e.pointer) + ": " + e.message;
}
}  // namespace

Result<std::vector<GameObject*>> SceneLoader::Build(const nlohmann::json& document,
                                                    const std::string& file, Scene& scene) {
    // The objects are returned asleep, and waking them is left to the caller. The root list is
    // copied into the result before the builder is destroyed.
    SceneBuilder builder(scene, file);
    builder.Begin();
    try {
        builder.BuildDocument(document);
        builder.ResolveReferences(false);
    } catch (const ContentError& e) {
        // Uses the context's file instead of the parameter, because the error may lie in a prefab
        // the document places.
        return Error{Describe(e, builder.ctx().file)};
    }
    builder.Commit();
    return builder.roots();
}

Result<GameObject*> SceneLoader::InstantiatePrefab(const std::string& relative_path,
                                                   Transform* parent) {
    Scene& scene = Scene::Get();
    GameObject* root = nullptr;
    {
        // The inner block ends the builder, and with it the staging, before the wake below.
        // Otherwise objects created from an Awake hook would be held back as part of the build.
        // "(code)" stands in for a file name in messages, as there is no placing document.
        SceneBuilder builder(scene, "(code)");
        builder.Begin();
        try {
            // Wraps the path in a placement node, so the existence check, the caching and the
            // error texts are the same as for a prefab placed in a scene.
            root = builder.BuildNode(Json{{"prefab", relative_path}}, parent);
            builder.ResolveReferences(false);
        } catch (const ContentError& e) {
            return Error{Describe(e, builder.ctx().file)};
        }
        builder.Commit();
    }
    scene.WakeSubtrees({root});
    return root;
}

Result<void> SceneLoader::Check(const std::filesystem::path& path) {
    auto text = ReadTextFile(path);
    if (!text)
        return Error{text.error()};
    auto parsed = Parse(text.value(), path.string());
    if (!parsed)
        return Error{parsed.error()};
    Scene& scene = Scene::Get();
    SceneBuilder builder(scene, path.string());
    builder.Begin();
    try {
        // The "objects" key tells a scene from a prefab. Neither branch commits, so the content is
        // fully built and resolved, yet nothing wakes or stays.
        if (parsed.value().is_object() && parsed.value().contains("objects")) {
            builder.BuildDocument(parsed.value());
            builder.ResolveReferences(false);
        } else {
            // A prefab on its own: paths that leave it are checked where it is placed.
            GameObject* root = builder.BuildPrefabRoot(parsed.value(), nullptr);
            (void)root;
            builder.ResolveReferences(true);
        }
    } catch (const ContentError& e) {
        return Error{Describe(e, builder.ctx().file)};
    }
    return Ok();  // the builder discards what it made
}

Result<void> SceneLoader::CheckScene(const std::filesystem::path& path, const Inspect& inspect) {
    auto text = ReadTextFile(path);
    if (!text)
        return Error{text.error()};
    auto parsed = Parse(text.value(), path.string());
    if (!parsed)
        return Error{parsed.error()};
    if (!parsed.value().is_object() || !parsed.value().contains("objects"))
        return Ok();  // a prefab on its own holds no scene to inspect
    SceneBuilder builder(Scene::Get(), path.string());
    builder.Begin();
    try {
        builder.BuildDocument(parsed.value());
        builder.ResolveReferences(false);
    } catch (const ContentError& e) {
        return Error{Describe(e, builder.ctx().file)};
    }
    // The callback sees complete, resolved trees that have not woken. Its result is formed before
    // the builder goes, so it must not keep pointers to these objects.
    return inspect(builder.roots());  // the builder discards what it made
}

namespace {

struct RegisteredCheck {
    std::string folder;
    std::string extension;
    SceneLoader::ContentCheck check;
};

std::vector<RegisteredCheck>& Checks() {
    // Created on first use, so registrations made while other files' static objects are being set
    // up find it ready whatever their order. It is never deleted, which keeps it usable during
    // shutdown.
    static auto* checks = new std::vector<RegisteredCheck>();
    return *checks;
}

// Files under assets/`folder` with `extension`, sorted, as paths relative to the assets folder.
std::vector<std::string> ContentFiles(const std::string& folder, const std::string& extension) {
    std::vector<std::string> files;
    std::filesystem::path dir = Assets::Root() / folder;
    std::error_code ec;
    // A missing folder yields an empty list, not an error, so content kinds that have no files yet
    // pass.
    if (!std::filesystem::is_directory(dir, ec))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        // The comparison includes the dot, so an extension is registered as ".json" and not
        // "json".
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            files.push_back(std::filesystem::relative(entry.path(), Assets::Root()).string());
        }
    }
    // Directory order is unspecified; sorting makes the first reported error the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void SceneLoader::RegisterContentCheck(std::string folder, std::string extension,
                                       ContentCheck check) {
    // Checks run in the order they were registered.
    Checks().push_back({std::move(folder), std::move(extension), check});
}

Result<int> SceneLoader::CheckAllContent() {
    // A file that more than one check reads (a scene is loaded, then its quest lines are
    // checked) is still one file.
    std::set<std::string> checked;
    // Tags and layer names are looked up during the builds below, so the tables have to be current
    // first.
    if (auto layers = Layers::Reload(); !layers)
        return Error{layers.error()};
    // Module content first: scenes refer to it.
    for (const RegisteredCheck& c : Checks()) {
        for (const std::string& file : ContentFiles(c.folder, c.extension)) {
            // The first failure ends the whole run, and later files are not looked at.
            if (auto r = c.check(file); !r)
                return Error{r.error()};
            checked.insert(file);
        }
    }
    for (const char* folder : {"scenes", "prefabs"}) {
        for (const std::string& file : ContentFiles(folder, ".json")) {
            if (auto r = Check(Assets::Resolve(file)); !r)
                return Error{r.error()};
            checked.insert(file);
        }
    }
    // Counts distinct paths: a scene read by one registered check and again by Check adds one, not
    // two.
    return static_cast<int>(checked.size());
}

}  // namespace engine
