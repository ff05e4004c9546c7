// A recording of a played session, for bug reports: what the session started from (the seed,
// the scene, the window's size, the switches that change play, the progress store and the data
// folder's files) and then, frame by frame, the real seconds the frame took and every input
// event the window system gave the game, and the network's replies at the frame they came. The
// headless replay plays it back to the same state.
//
// The file (docs/replays.md has the layout), little-endian:
//   "PELAGREC"  u32 version  u32 start length  start  frame*
//   frame = f64 real seconds, u16 event count, event*   event = u8 type, its fields
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {

struct RecordedEvent {
    enum class Type : uint8_t {
        Resize = 1,            // a, b: the drawable's width and height; x: pixels per window unit
        KeyDown,               // a: the key's scancode
        KeyUp,                 // a: the key's scancode
        MouseMotion,           // a, b: the pointer in window coordinates
        MouseDown,             // button; a, b: where
        MouseUp,               // button; a, b: where
        FingerDown,            // id: the finger; x, y: fractions of the window
        FingerMotion,          // id, x, y
        FingerUp,              // id, x, y
        ControllerAdopted,     // a: the controller the game plays with from now on
        ControllerRemoved,     // a: the controller unplugged
        ControllerAxis,        // a: controller; button: the axis; b: its value
        ControllerButtonDown,  // a: controller; button
        ControllerButtonUp,    // a: controller; button
        FocusLost,
        FocusGained,
        Quit,       // the window was closed
        HttpReply,  // id: the request's number; button: 1 when it came; text: body or error
    };
    static constexpr uint8_t kLastType = static_cast<uint8_t>(Type::HttpReply);

    Type type = Type::Quit;
    int32_t a = 0;
    int32_t b = 0;
    uint8_t button = 0;
    int64_t id = 0;
    float x = 0;
    float y = 0;
    std::string text;

    bool operator==(const RecordedEvent&) const = default;
};

struct RecordedFrame {
    double realSeconds = 0;  // the wall-clock time the frame took
    std::vector<RecordedEvent> events;
};

// Where a session started.
struct RecordingStart {
    static constexpr uint32_t kVersion = 1;

    uint32_t seed = 1;
    std::string scene = "game";
    int32_t width = 1280;  // the drawable, in pixels
    int32_t height = 720;
    float pixelScale = 1;  // drawable pixels per window coordinate
    bool tutorial = false;
    bool noAds = false;
    bool development = false;
    // The session frame the recording's first frame is: 0 for a whole session, more for the
    // rolling recording once it has dropped its oldest frames.
    uint64_t firstFrame = 0;
    std::vector<std::pair<std::string, std::variant<int32_t, std::string>>> store;
    std::vector<std::pair<std::string, std::string>> storeFiles;
    // Top-level files of the data folder beside the store (the inventory, the key bindings).
    std::vector<std::pair<std::string, std::string>> folderFiles;
};

struct Recording {
    RecordingStart start;
    std::vector<RecordedFrame> frames;
};

// The file's first bytes: the magic, the version and the encoded start.
std::string EncodeRecordingStart(const RecordingStart& start);
// Appends one frame.
void EncodeRecordedFrame(double real_seconds, const std::vector<RecordedEvent>& events,
                         std::string& out);

// Reads a whole recording. A file that is not one, of another version, cut short or holding
// impossible values is refused with a message naming `name` and the problem.
Result<Recording> DecodeRecording(std::string_view bytes, const std::string& name);
// The same from a file: regular files only, of at most FileSizeCap(FileKind::Recording).
Result<Recording> ReadRecording(const std::filesystem::path& file);

// Whether a data folder's file name is one a recording may carry and a replay may write: a
// plain name in the folder, not the store's own files, the lock or the recordings.
bool IsRecordableFolderFile(std::string_view name);

}  // namespace engine
