/*
 * Guards a folder with flock on a file inside it. Acquire tries for the lock without waiting and
 * hands the locked descriptor to the returned object, whose destructor closes it and so releases
 * the lock.
 */
#include "engine/platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/platform/Log.h"

namespace engine {

Result<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // No O_TRUNC: it would erase the holder's pid before the lock is tested. O_CLOEXEC keeps an
    // exec'd child from inheriting the descriptor and holding the lock on.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        return Error{
            fmt::format("cannot open the lock file {}: {}", file.string(), std::strerror(errno))};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since pread and close may overwrite errno.
        const int err = errno;
        char text[32] = {};
        const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
        ::close(fd);
        if (err != EWOULDBLOCK) {
            return Error{fmt::format("cannot lock {}: {}", file.string(), std::strerror(err))};
        }
        std::string owner = got > 0 ? std::string(text, static_cast<size_t>(got)) : "";
        while (!owner.empty() && (owner.back() == '\n' || owner.back() == ' '))
            owner.pop_back();
        return Error{fmt::format(
            "the data folder {} is in use by another Pelagic (pid {}); close it first, or "
            "give this one another folder with --data-dir",
            folder.string(), owner.empty() ? "unknown" : owner)};
    }
    const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    // Emptied first, or a shorter pid would leave old digits: "812\n" over "40117\n" reads
    // "812\n7\n". Failure only warns, as the lock holds without the text.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        Log::Warning("cannot write the owner's pid into {}: {}", file.string(),
                     std::strerror(errno));
    }
    return InstanceLock(fd);
}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        // Otherwise both objects would close the same descriptor.
        other.fd_ = -1;
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    // The file stays: removing it would let a third process lock a new file while a second
    // still waits on the old one.
    if (fd_ >= 0)
        ::close(fd_);
}

}  // namespace engine
