// Feeds arbitrary bytes to the recording reader: a recording is read or refused with a message
// naming the file, never a crash, a hang or a runaway allocation; one that is read writes back
// to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runner/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto read = engine::DecodeRecording(bytes, "fuzz.rec");
    if (!read) {
        if (read.error().rfind("fuzz.rec: ", 0) != 0)
            __builtin_trap();  // every refusal names the file first
        return 0;
    }
    std::string again = engine::EncodeRecordingStart(read->start);
    for (const engine::RecordedFrame& frame : read->frames)
        engine::EncodeRecordedFrame(frame.realSeconds, frame.events, again);
    if (again != bytes)
        __builtin_trap();  // what was read is what was written
    return 0;
}
