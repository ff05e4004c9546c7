// One game per data folder: a lock file in the folder, held for the whole run and naming the
// owner's process id, so a second game started on the same folder is refused instead of taking
// turns overwriting the first one's saves. The lock goes with the process, however it ends.
#pragma once

#include <filesystem>

#include "engine/platform/Result.h"

namespace engine {

class InstanceLock {
public:
    static constexpr const char* kFileName = "pelagic.lock";

    // Takes the lock of `folder` (which must exist). Fails, naming the folder and the owner's
    // pid, when another process holds it.
    static Result<InstanceLock> Acquire(const std::filesystem::path& folder);

    InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
