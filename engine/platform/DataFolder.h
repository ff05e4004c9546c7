// The persistent data folder (progress store, inventory file) and safe whole-file writes in it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/Result.h"

namespace engine {

class DataFolder {
public:
    // The folder, created if missing: the override if one is set, else $PELAGIC_DATA_DIR, else
    // $XDG_DATA_HOME/pelagic, else $HOME/.local/share/pelagic. Empty variables count as unset.
    // If the folder cannot be created the path is still returned and an error is logged; the
    // writes into it then fail with their own errors.
    static std::filesystem::path Path();
    // Used by tests and the client's --data-dir; an empty path clears the override.
    static void Override(std::filesystem::path path);
};

// Replaces `target` with `bytes` so that a crash or power loss leaves either the old file or the
// new one: the bytes go to a fresh temporary file beside the target, which is synced and renamed
// over it, then the folder is synced. On failure the old file is untouched and the temporary
// file is removed. The folder must exist.
//
// `Sync::None` skips both syncs, and an existing file is swapped with the new one rather than
// renamed over (the switch is still whole for a killed process): for files whose durable copy is
// kept elsewhere and rebuilt from it after a power loss.
enum class Sync { Full, None };
Result<void> WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                 Sync sync = Sync::Full);
Result<void> WriteFileAtomically(const std::filesystem::path& target,
                                 std::span<const std::byte> bytes);

// Removes the temporary files that WriteFileAtomically(target) left behind when its process
// died mid-write ("<target>.tmp-<pid>-<n>" of processes that are gone). Returns how many went.
int SweepTemporaryFiles(const std::filesystem::path& target);

// What a file read is for, which sets how large the file may be: a read never blocks on a pipe
// or a device, and never grows without bound (a file linked to /dev/zero).
enum class FileKind { Content, Scene, Prefab, Script, Save, Recording };
// The largest file of a kind, in bytes, and the kind's name for messages.
size_t FileSizeCap(FileKind kind);
const char* FileKindName(FileKind kind);

// The whole content of a regular file of at most the kind's cap.
Result<std::string> ReadFileBytes(const std::filesystem::path& file,
                                  FileKind kind = FileKind::Save);

// The whole content of a content or tool input file (scenes, scripts, settings). Its error names
// the file first, as every content error does: "<file>: cannot open the file", "<file>: not a
// regular file", "<file>: 9000000 bytes, more than a script may have (8 MiB)".
Result<std::string> ReadTextFile(const std::filesystem::path& file,
                                 FileKind kind = FileKind::Content);

}  // namespace engine
