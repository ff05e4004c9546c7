// Feeds arbitrary text to the scene loader, with every engine and game component registered and
// the game's own prefabs placeable: whatever the text, the build succeeds or fails with a
// message, and the scene can be cleared after it. Objects are built asleep, as the content check
// builds them, so no game logic runs (nothing saves, no scene is loaded from inside a load).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    // Nothing may reach the player's own data folder; the private one goes at exit.
    Folder() =
        std::filesystem::temp_directory_path() / ("pelagic-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder());
    engine::DataFolder::Override(Folder());
    std::atexit(RemoveFolder);
    (void)engine::Layers::Reload();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = engine::SceneLoader::Parse(text, "fuzz.json");
    if (!parsed) {
        if (parsed.error().empty())
            __builtin_trap();  // a failure must say what is wrong
        engine::Log::ClearLines();
        return 0;
    }
    auto built = engine::SceneLoader::Build(parsed.value(), "fuzz.json", engine::Scene::Get());
    if (!built && built.error().empty())
        __builtin_trap();
    engine::Scene::Get().Clear();
    engine::Log::ClearLines();
    return 0;
}
