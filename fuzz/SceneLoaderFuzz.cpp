// Feeds arbitrary text to the scene loader, with every engine component registered and the
// game's own prefabs placeable: whatever the text, the load succeeds or fails with a message,
// and the scene can be cleared after it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    (void)engine::Layers::Reload();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto loaded = engine::Scene::Get().LoadSceneFromText(text, "fuzz.json", "fuzz");
    if (!loaded && loaded.error().empty())
        __builtin_trap();  // a failure must say what is wrong
    engine::Scene::Get().Clear();
    engine::Log::ClearLines();
    return 0;
}
