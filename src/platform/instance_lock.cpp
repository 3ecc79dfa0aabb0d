#include "morvantide/instance_lock.h"

#include "posix_file.h"
#include "resolved_path.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace morvantide {

namespace {

// The gate is held only for the few system calls of a start-up check; a holder that stays
// longer has hung, and waiting for it forever would hang this start too.
constexpr auto kGateWait = std::chrono::seconds(5);
constexpr auto kGatePoll = std::chrono::milliseconds(10);

int LockFile(int fd, int operation) {
    return RetryOnInterrupt([&] { return ::flock(fd, operation); });
}

constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;
constexpr mode_t kOthersAll = S_IRWXG | S_IRWXO;

// Tells that the one-copy rule is off for this start, and why.
void WarnNoLock(const std::string& why) {
    std::fprintf(stderr, "morvantide: %s; a second copy of the program would not be noticed\n",
                 why.c_str());
}

// The open folder when it is a folder of this user's that nobody else may write into (`others`
// are the permission bits group and others may not have), else nothing. The open folder is
// checked, not its name, so it cannot be swapped meanwhile.
[[nodiscard]] FileDescriptor KeepIfOwn(FileDescriptor folder, mode_t others) {
    struct stat info {};
    if (!folder.isOpen() || ::fstat(folder.get(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & others) != 0)
        return FileDescriptor();
    return folder;
}

// The folder `path` leads to, its links followed as a save follows them, made (for this user
// only) when missing and `make`, and kept as KeepIfOwn keeps it.
[[nodiscard]] FileDescriptor OpenOwnFolder(const std::string& path, bool make, mode_t others) {
    ResolvedPath target;
    if (ResolvePath(path, target) != IoError::None || (!target.exists && !make))
        return FileDescriptor();
    const int parent = target.folder.get();
    if (!target.exists && ::mkdirat(parent, target.name.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        return FileDescriptor();
    return KeepIfOwn(FileDescriptor(::openat(parent, target.name.c_str(),
                                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)),
                     others);
}

// An absolute path from the environment without the slashes at its end, else empty.
[[nodiscard]] std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return {};
    std::string path = value;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

[[nodiscard]] std::string HomeFolderPath() {
    std::string home = AbsoluteVariable("HOME");
    if (home.empty()) {
        if (const passwd* entry = ::getpwuid(::geteuid());
            entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
            home = entry->pw_dir;
    }
    return home;
}

// "morvantide" in the ".cache" folder of the user's home, made if missing. Nobody else can
// have made it first: the home and ".cache" must be the user's own and writable by nobody
// else, or no lock is made. The lock's folder is this user's alone: made so, or made so again
// when its mode was widened.
[[nodiscard]] FileDescriptor OpenHomeLockFolder(std::string& path) {
    // The home is the user's own choice, "/" among them: it is opened as the kernel opens it.
    const std::string home = HomeFolderPath();
    if (home.empty() ||
        !KeepIfOwn(FileDescriptor(::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
                   kOthersWrite)
             .isOpen() ||
        !OpenOwnFolder(home + "/.cache", true, kOthersWrite).isOpen())
        return FileDescriptor();
    path = home + "/.cache/morvantide";
    FileDescriptor folder = OpenOwnFolder(path, true, 0);
    struct stat info {};
    if (folder.isOpen() &&
        (::fstat(folder.get(), &info) != 0 ||
         ((info.st_mode & kOthersAll) != 0 && ::fchmod(folder.get(), info.st_mode & S_IRWXU) != 0)))
        return FileDescriptor();
    return folder;
}

// The runtime folder when it is a private folder of this user's, else the home's.
[[nodiscard]] FileDescriptor OpenLockFolder(std::string& path) {
    path = AbsoluteVariable("XDG_RUNTIME_DIR");
    if (!path.empty()) {
        FileDescriptor folder = OpenOwnFolder(path, false, kOthersAll);
        if (folder.isOpen())
            return folder;
    }
    return OpenHomeLockFolder(path);
}

// A lock file of this user in the private folder, made if missing. It is opened for writing
// too: a file system that locks through the network (NFS) grants an exclusive lock only on
// such a descriptor. Opening never waits, so a named pipe in its place is refused like
// anything else that is not a regular file.
[[nodiscard]] int OpenLockFile(int folder, const std::string& name) {
    const int fd = ::openat(folder, name.c_str(),
                            O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

[[nodiscard]] bool TakeGate(int gate) {
    const auto deadline = std::chrono::steady_clock::now() + kGateWait;
    while (LockFile(gate, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kGatePoll);
    }
    return true;
}

} // namespace

InstanceLock::InstanceLock(const std::string& name) {
    std::string folderPath;
    const FileDescriptor folder = OpenLockFolder(folderPath);
    if (!folder.isOpen()) {
        WarnNoLock("no private folder of this user's can hold the lock (tried $XDG_RUNTIME_DIR "
                   "and ~/.cache/morvantide)");
        return;
    }
    const std::string path = folderPath + "/" + name + ".lock";
    FileDescriptor fd(OpenLockFile(folder.get(), name + ".lock"));
    const FileDescriptor gate(fd.isOpen() ? OpenLockFile(folder.get(), name + ".gate") : -1);
    if (!gate.isOpen()) {
        WarnNoLock("the lock " + path + " cannot be opened: " + std::strerror(errno));
        return;
    }

    // Testing whether the name is held and taking it must be one step for copies started at
    // the same instant. The gate makes it one: only its holder tests, and the exclusive lock
    // that tells "nobody else" is turned into a shared one before the next copy may test.
    // (Turning a lock from exclusive to shared drops it for a moment; under the gate nobody
    // can look in that moment.) Without the gate the check is still made, only not atomically.
    const bool gated = TakeGate(gate.get());
    const bool nobodyElse = LockFile(fd.get(), LOCK_EX | LOCK_NB) == 0;
    if (nobodyElse || errno == EWOULDBLOCK) {
        alreadyExisted_ = !nobodyElse;
        LockFile(fd.get(), LOCK_SH | LOCK_NB);
        fd_ = fd.release();
    } else {
        WarnNoLock("the file system of " + path + " cannot lock: " + std::strerror(errno));
    }
    if (gated)
        LockFile(gate.get(), LOCK_UN);
}

InstanceLock::~InstanceLock() {
    // Closing the only descriptor ends this process's part of the lock. The file stays: taking
    // it away could part a later copy from the holders that still have it open.
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace morvantide
