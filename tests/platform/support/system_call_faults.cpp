/*
 * Injects failures into file system calls for tests. The linker sends each wrapped call to a
 * __wrap_ function here. That function names its FileCall kind and asks the installed hook about
 * it. If the hook fails the call, it returns -1 with the hook's errno; otherwise it forwards to
 * the C library's __real_ function. One process-wide hook is shared by all wrappers, and when none
 * is set every call passes through.
 */
#include "system_call_faults.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace morvantide {

namespace {
// Null means no faults; atomic so a hook swapped by a test is read without a data race by calls on
// other threads.
std::atomic<FileFaultHook> faultHook{nullptr};

// -1 with the hook's errno when it fails `call`, else 0.
int Fault(FileCall call) {
    const FileFaultHook hook = faultHook.load();
    // A hook returning 0 lets the call through; any other value becomes errno.
    const int fault = hook == nullptr ? 0 : hook(call);
    if (fault == 0)
        return 0;
    errno = fault;
    return -1;
}

// An fstat failure counts as not a folder.
bool IsFolder(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

// Passing nullptr stops all faulting.
void SetFileFaultHook(FileFaultHook hook) {
    faultHook.store(hook);
}

} // namespace morvantide

using morvantide::Fault;
using morvantide::FileCall;

// The linker sends the calls to these and the __real_ names to the C library.
// NOLINTBEGIN(readability-identifier-naming)
extern "C" {
int __real_openat(int folder, const char* path, int flags, ...);
ssize_t __real_write(int fd, const void* buffer, size_t size);
ssize_t __real_read(int fd, void* buffer, size_t size);
int __real_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
int __real_fchown(int fd, uid_t uid, gid_t gid);
int __real_fsetxattr(int fd, const char* name, const void* value, size_t size, int flags);
int __real_fsync(int fd);
int __real_renameat(int fromFolder, const char* from, int toFolder, const char* to);
int __real_flock(int fd, int operation);

int __wrap_openat(int folder, const char* path, int flags, ...) {
    mode_t mode = 0;
    // O_TMPFILE carries the O_DIRECTORY bits, so the full mask is compared to keep a plain
    // O_DIRECTORY open from matching; mode is read only when creating, since only then is it
    // passed.
    const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    if (creates) {
        va_list rest;
        va_start(rest, flags);
        mode = va_arg(rest, mode_t);
        va_end(rest);
    }
    FileCall call = FileCall::OpenOld;
    if ((flags & O_TMPFILE) == O_TMPFILE)
        call = FileCall::CreateUnnamed;
    else if ((flags & O_CREAT) != 0)
        call = FileCall::CreateTemporary;
    // Opens of folders or O_PATH handles are never faulted unless they create, so an O_TMPFILE
    // open stays faultable despite its directory bits.
    const bool faultable = creates || (flags & (O_DIRECTORY | O_PATH)) == 0;
    if (faultable && Fault(call) != 0)
        return -1;
    return __real_openat(folder, path, flags, mode);
}

ssize_t __wrap_write(int fd, const void* buffer, size_t size) {
    return Fault(FileCall::Write) != 0 ? -1 : __real_write(fd, buffer, size);
}

ssize_t __wrap_read(int fd, void* buffer, size_t size) {
    return Fault(FileCall::Read) != 0 ? -1 : __real_read(fd, buffer, size);
}

int __wrap_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    return Fault(FileCall::NameUnnamed) != 0 ? -1
                                             : __real_linkat(fromFolder, from, toFolder, to, flags);
}

int __wrap_fchown(int fd, uid_t uid, gid_t gid) {
    return Fault(FileCall::GiveOwner) != 0 ? -1 : __real_fchown(fd, uid, gid);
}

int __wrap_fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    return Fault(FileCall::SetAttribute) != 0 ? -1 : __real_fsetxattr(fd, name, value, size, flags);
}

int __wrap_fsync(int fd) {
    // Checking the descriptor lets a hook fail folder syncs apart from file syncs.
    return Fault(morvantide::IsFolder(fd) ? FileCall::SyncFolder : FileCall::Sync) != 0
               ? -1
               : __real_fsync(fd);
}

int __wrap_renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    return Fault(FileCall::Rename) != 0 ? -1 : __real_renameat(fromFolder, from, toFolder, to);
}

int __wrap_flock(int fd, int operation) {
    // If fcntl fails it returns -1, whose O_ACCMODE bits are all set, so the descriptor counts as
    // not read-only and the call is reported as Lock.
    const bool readOnly = (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY;
    const bool exclusive = (operation & LOCK_EX) != 0;
    return Fault(exclusive && readOnly ? FileCall::ExclusiveLockOnReadOnly : FileCall::Lock) != 0
               ? -1
               : __real_flock(fd, operation);
}
}
// NOLINTEND(readability-identifier-naming)
