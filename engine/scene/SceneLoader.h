// Reads scene and prefab files (JSON) into game objects. Bad content never half-loads: the first
// problem stops the load with one message naming the file, the JSON pointer and what was expected.
//
// A scene file is {"objects": [node, ...]}. A node is
//   {"name", "tag", "layer", "active", "transform": {"position", "rotation", "scale"},
//    "components": [{"type": "X", "enabled": true, ...fields}], "children": [node, ...]}
// or a prefab placement {"prefab": "prefabs/x.json", ...the same keys as overrides}: scalar keys
// replace the prefab's, "transform" keys replace one by one, a component entry sets fields on the
// prefab root's component of that type (or adds one), "children" are added.
// References are {"ref": "World/Water"} (a path from the scene's roots); inside a prefab file a
// path is relative to the prefab's root ("." is the root itself) unless it starts with "/".
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

class SceneLoader {
public:
    // Deeper than any file of the game nests (scenes nest objects a dozen levels).
    static constexpr int kMaxJsonDepth = 256;
    // The one way the game parses JSON (scenes, prefabs, animators, materials, scripts, tool
    // input): every library error and too deep a nesting come back as an error naming the file.
    static Result<nlohmann::json> Parse(const std::string& text, const std::string& file);
    // Builds every root of a scene document, asleep, with references resolved among the new
    // roots and the objects that survive scene loads. On failure nothing is left behind.
    static Result<std::vector<GameObject*>> Build(const nlohmann::json& document,
                                                  const std::string& file, Scene& scene);
    // Places a prefab file (path relative to the assets folder) and wakes it.
    static Result<GameObject*> InstantiatePrefab(const std::string& relative_path,
                                                 Transform* parent = nullptr);
    // Checks a scene or prefab file without leaving anything behind.
    static Result<void> Check(const std::filesystem::path& path);
    // The same for a scene file, handing its built roots (asleep, references resolved) to
    // `inspect` before they are discarded: a game module's checks of what the scene holds.
    using Inspect = std::function<Result<void>(const std::vector<GameObject*>& roots)>;
    static Result<void> CheckScene(const std::filesystem::path& path, const Inspect& inspect);
    // Every scene and prefab under the assets folder, then every file of the folders other
    // modules registered (animator controllers, materials, ...), stopping at the first problem.
    static Result<int> CheckAllContent();

    // A module's own content check: every `extension` file under assets/`folder`.
    using ContentCheck = Result<void> (*)(const std::string& relative_path);
    static void RegisterContentCheck(std::string folder, std::string extension, ContentCheck check);
};

}  // namespace engine
