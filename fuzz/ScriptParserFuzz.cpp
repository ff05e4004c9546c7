// Feeds arbitrary text to the headless runner's script parser: a script is accepted or refused
// with a message naming the file, never a crash, a hang or a runaway allocation.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/runner/HeadlessRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = engine::HeadlessRunner::ParseScript(text, "fuzz.json");
    if (!parsed && parsed.error().rfind("fuzz.json", 0) != 0)
        __builtin_trap();  // every refusal names the file first
    return 0;
}
