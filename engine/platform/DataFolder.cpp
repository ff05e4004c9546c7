#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/platform/Log.h"

namespace engine {
namespace {

struct FolderState {
    std::mutex mutex;
    std::filesystem::path override_path;
};

FolderState& State() {
    static FolderState state;
    return state;
}

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

std::filesystem::path ResolveFolder() {
    {
        FolderState& state = State();
        std::lock_guard lock(state.mutex);
        if (!state.override_path.empty())
            return state.override_path;
    }
    if (const char* dir = NonEmptyEnv("PELAGIC_DATA_DIR"))
        return dir;
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) {
        return std::filesystem::path(xdg) / "pelagic";
    }
    if (const char* home = NonEmptyEnv("HOME")) {
        return std::filesystem::path(home) / ".local" / "share" / "pelagic";
    }
    // No home at all (a bare container): keep the data beside the working directory.
    return std::filesystem::path(".local") / "share" / "pelagic";
}

std::string ErrnoText(std::string_view what, const std::filesystem::path& path, int err) {
    return fmt::format("{} {}: {}", what, path.string(), std::strerror(err));
}

// A name no other writer in this or another process picks at the same time.
std::filesystem::path TempNameFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = target;
    temp += fmt::format(".tmp-{}-{}", static_cast<long>(::getpid()), counter.fetch_add(1));
    return temp;
}

Result<void> WriteAll(int fd, const char* data, size_t size, const std::filesystem::path& path) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Error{ErrnoText("cannot write", path, errno)};
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return Ok();
}

Result<void> SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Error{ErrnoText("cannot open folder", folder, errno)};
    int rc = ::fsync(fd);
    int err = errno;
    ::close(fd);
    if (rc != 0)
        return Error{ErrnoText("cannot sync folder", folder, err)};
    return Ok();
}

// Swaps the two names in one step, as atomic for a killed process as a rename over the target.
// A rename over an existing file makes ext4 write the new file's blocks out at once (its guard
// for programs that never sync), which costs as much as the rest of the save; a swap does not.
// Only for files rebuilt from a durable copy after a power loss (Sync::None). False when the
// target is missing or not a plain file, or the system cannot swap: the caller renames.
bool SwapInto(const std::filesystem::path& temp, const std::filesystem::path& target) {
#ifdef RENAME_EXCHANGE
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode))
        return false;
    return ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
#else
    (void)temp;
    (void)target;
    return false;
#endif
}

}  // namespace

std::filesystem::path DataFolder::Path() {
    std::filesystem::path folder = ResolveFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        Log::Error("cannot create the data folder {}: {}", folder.string(), ec.message());
    return folder;
}

void DataFolder::Override(std::filesystem::path path) {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    state.override_path = std::move(path);
}

Result<void> WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                 Sync sync) {
    const std::filesystem::path temp = TempNameFor(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return Error{ErrnoText("cannot create", temp, errno)};

    Result<void> written = WriteAll(fd, bytes.data(), bytes.size(), temp);
    if (written.ok() && sync == Sync::Full && ::fsync(fd) != 0)
        written = Error{ErrnoText("cannot sync", temp, errno)};
    if (::close(fd) != 0 && written.ok())
        written = Error{ErrnoText("cannot close", temp, errno)};
    if (written.ok() && sync == Sync::None && SwapInto(temp, target)) {
        // The temporary name now holds the old bytes; a kill before this leaves it to the sweep.
        ::unlink(temp.c_str());
        return Ok();
    }
    if (written.ok() && ::rename(temp.c_str(), target.c_str()) != 0) {
        written = Error{ErrnoText("cannot rename over", target, errno)};
    }
    if (!written.ok()) {
        ::unlink(temp.c_str());
        return written;
    }
    if (sync == Sync::None)
        return Ok();
    // The rename is only durable once the folder entry is on disk.
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    return SyncFolder(folder);
}

Result<void> WriteFileAtomically(const std::filesystem::path& target,
                                 std::span<const std::byte> bytes) {
    return WriteFileAtomically(
        target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int SweepTemporaryFiles(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    const std::string prefix = target.filename().string() + ".tmp-";
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        // "<pid>-<n>": a writer that is still alive may be about to rename its file.
        const std::string rest = name.substr(prefix.size());
        long pid = 0;
        auto [end, parse] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (parse != std::errc() || end == rest.data() || *end != '-' || pid <= 0)
            continue;
        if (pid == static_cast<long>(::getpid()))
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code rm;
        if (std::filesystem::remove(entry.path(), rm))
            ++removed;
    }
    return removed;
}

size_t FileSizeCap(FileKind kind) {
    constexpr size_t kMiB = 1024 * 1024;
    switch (kind) {
        case FileKind::Scene:
        case FileKind::Prefab:
        case FileKind::Script:
        case FileKind::Content:
            return 8 * kMiB;
        case FileKind::Save:
            return 4 * kMiB;
        case FileKind::Recording:
            return 64 * kMiB;
    }
    return 8 * kMiB;
}

const char* FileKindName(FileKind kind) {
    switch (kind) {
        case FileKind::Scene:
            return "a scene";
        case FileKind::Prefab:
            return "a prefab";
        case FileKind::Script:
            return "a script";
        case FileKind::Save:
            return "a save";
        case FileKind::Recording:
            return "a recording";
        case FileKind::Content:
            break;
    }
    return "a content file";
}

namespace {

enum class ReadFailure { None, Open, Other };

// Reads a regular file of at most the kind's cap. Opening does not wait for a writer (a FIFO),
// and the read stops one byte past the cap, however much the file claims or grows.
Result<std::string> ReadGuarded(const std::filesystem::path& file, FileKind kind,
                                ReadFailure* failure) {
    *failure = ReadFailure::Other;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *failure = ReadFailure::Open;
        return Error{std::strerror(errno)};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Error{file.string() + ": not a regular file"};
    }
    const size_t cap = FileSizeCap(kind);
    auto too_large = [&](size_t size) {
        return Error{fmt::format("{}: {} bytes, more than {} may have ({} MiB)", file.string(),
                                 size, FileKindName(kind), cap / (1024 * 1024))};
    };
    if (static_cast<uint64_t>(info.st_size) > cap) {
        ::close(fd);
        return too_large(static_cast<size_t>(info.st_size));
    }
    std::string content;
    content.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            return Error{ErrnoText("cannot read", file, err)};
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<size_t>(got));
        if (content.size() > cap) {
            ::close(fd);
            return too_large(content.size());
        }
    }
    ::close(fd);
    *failure = ReadFailure::None;
    return content;
}

}  // namespace

Result<std::string> ReadTextFile(const std::filesystem::path& file, FileKind kind) {
    ReadFailure failure = ReadFailure::None;
    Result<std::string> read = ReadGuarded(file, kind, &failure);
    if (failure == ReadFailure::Open)
        return Error{file.string() + ": cannot open the file"};
    return read;
}

Result<std::string> ReadFileBytes(const std::filesystem::path& file, FileKind kind) {
    ReadFailure failure = ReadFailure::None;
    Result<std::string> read = ReadGuarded(file, kind, &failure);
    if (failure == ReadFailure::Open)
        return Error{fmt::format("cannot open {}: {}", file.string(), read.error())};
    return read;
}

}  // namespace engine
