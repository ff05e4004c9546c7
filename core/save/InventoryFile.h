// The inventory file "Data.dat" in the data folder: written whole and atomically, read back with
// damaged files kept aside for rescue instead of being overwritten or deleted.
#pragma once

#include <filesystem>
#include <string>

#include "core/save/ItemList.h"
#include "engine/platform/Result.h"

namespace pelagic {

class InventoryFile {
public:
    // "<data folder>/Data.dat".
    static std::filesystem::path DefaultPath();

    // Encodes `list` and replaces the file, so a crash leaves the old file or the new one.
    static engine::Result<void> Save(const ItemList& list, const std::filesystem::path& file);
    // Replaces the file with encoded bytes, without syncing: for the game's saves, whose durable
    // copy is the one committed in the progress store.
    static engine::Result<void> Replace(const std::string& bytes,
                                        const std::filesystem::path& file);

    struct LoadResult {
        enum class Status {
            Loaded,      // `list` holds the file's list, nulls and all
            Missing,     // no file
            Unreadable,  // the file is there but could not be read; left where it is
            Corrupt,     // not a list of Item: moved to `aside` (or, if that failed, left)
        };
        Status status = Status::Missing;
        ItemList list;
        // The file's bytes when it was read (Loaded and Corrupt).
        std::string bytes;
        // What went wrong, for the log.
        std::string problem;
        std::filesystem::path aside;
    };
    static LoadResult Load(const std::filesystem::path& file);

    // Renames `file` to "<file>.corrupt-<YYYYMMDD-HHMMSS>" (UTC; "-2", "-3"… when taken).
    static engine::Result<std::filesystem::path> MoveAside(const std::filesystem::path& file);
};

}  // namespace pelagic
