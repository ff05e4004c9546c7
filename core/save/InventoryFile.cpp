/*
 * Turns an item list into a file and back, and sorts a failed load into missing, unreadable or
 * damaged. Both writing methods pass one complete byte string to WriteFileAtomically. Load reads
 * the whole file before decoding it, and a file the decoder rejects goes through MoveAside, so the
 * next write finds the name free.
 */
#include "core/save/InventoryFile.h"

#include <fmt/format.h>

#include <ctime>
#include <system_error>

#include "core/save/NrbfReader.h"
#include "core/save/NrbfWriter.h"
#include "engine/platform/DataFolder.h"

namespace pelagic {
namespace {

std::string UtcTimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Appends to the file name itself; joining with "/" would name an entry below the file instead.
std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

}  // namespace

std::filesystem::path InventoryFile::DefaultPath() {
    return engine::DataFolder::Path() / "Data.dat";
}

engine::Result<void> InventoryFile::Save(const ItemList& list, const std::filesystem::path& file) {
    return engine::WriteFileAtomically(file, NrbfWriter::WriteItemList(list));
}

engine::Result<void> InventoryFile::Replace(const std::string& bytes,
                                            const std::filesystem::path& file) {
    return engine::WriteFileAtomically(file, bytes, engine::Sync::None);
}

InventoryFile::LoadResult InventoryFile::Load(const std::filesystem::path& file) {
    using Status = LoadResult::Status;
    LoadResult result;
    std::error_code ec;
    // An error from exists() does not count as missing: the read below is still tried and reports
    // its own problem.
    if (!std::filesystem::exists(file, ec) && !ec) {
        result.status = Status::Missing;
        return result;
    }
    auto bytes = engine::ReadFileBytes(file);
    if (!bytes) {
        result.status = Status::Unreadable;
        result.problem = bytes.error();
        return result;
    }
    // Stored before decoding, so a Corrupt result carries the bytes too.
    result.bytes = std::move(bytes.value());
    auto loaded = NrbfReader::ReadItemList(result.bytes);
    if (loaded) {
        result.status = Status::Loaded;
        result.list = std::move(loaded.value().list);
        return result;
    }
    result.status = Status::Corrupt;
    result.problem = loaded.error();
    auto aside = MoveAside(file);
    if (aside) {
        result.aside = aside.value();
    } else {
        result.problem += "; " + aside.error();
    }
    return result;
}

engine::Result<std::filesystem::path> InventoryFile::MoveAside(const std::filesystem::path& file) {
    const std::string base = ".corrupt-" + UtcTimeStamp();
    std::filesystem::path aside = WithSuffix(file, base);
    std::error_code ec;
    // An error also enters the loop, so a failed check is returned and not taken for a free name.
    // The check matters because a POSIX rename replaces an existing target.
    for (int n = 2; std::filesystem::exists(aside, ec) || ec; ++n) {
        if (ec)
            return engine::Error{fmt::format("cannot check {}: {}", aside.string(), ec.message())};
        aside = WithSuffix(file, fmt::format("{}-{}", base, n));
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        return engine::Error{
            fmt::format("cannot move {} to {}: {}", file.string(), aside.string(), ec.message())};
    }
    return aside;
}

}  // namespace pelagic
