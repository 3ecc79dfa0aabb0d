#include "file_replacement.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <random>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvantide {

namespace {

constexpr int kTemporaryNameTries = 100;
// A temporary file is this user's alone until it has its final permissions.
constexpr mode_t kPrivate = S_IRUSR | S_IWUSR;

// A failure in the folder after it was found: a folder removed meanwhile is an invalid name,
// as a missing one is.
[[nodiscard]] IoError FolderError(int errnoValue) {
    return errnoValue == ENOENT ? IoError::InvalidFilename : IoErrorFromErrno(errnoValue);
}

// A failure to reach the file a save replaces: one that is gone meanwhile is not found,
// unless its folder went with it.
[[nodiscard]] IoError OldFileError(int folder, int errnoValue) {
    struct stat info {};
    if (errnoValue == ENOENT && ::fstat(folder, &info) == 0 && info.st_nlink > 0)
        return IoError::FileNotFound;
    return FolderError(errnoValue);
}

[[nodiscard]] std::string TemporaryName() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string name = ".morvantide-";
    for (int i = 0; i < 8; ++i)
        name += kLetters[pick(random)];
    return name;
}

// A new private file in the folder under a short free name, whatever the length of the
// target's name; empty name and the error when none could be made.
[[nodiscard]] FileDescriptor CreateNamed(int folder, std::string& name, IoError& error) {
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        name = TemporaryName();
        const int fd = RetryOnInterrupt([&] {
            return ::openat(folder, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                            kPrivate);
        });
        if (fd >= 0)
            return FileDescriptor(fd);
        if (errno != EEXIST)
            break;
    }
    error = FolderError(errno);
    name.clear();
    return FileDescriptor();
}

// Gives the unnamed file a short free name in its folder through /proc; false when that
// fails for any reason (no /proc, a folder that refuses it).
[[nodiscard]] bool NameUnnamed(int fd, int folder, std::string& name) {
    const std::string self = ProcPathOf(fd);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        name = TemporaryName();
        if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return false;
}

[[nodiscard]] IoError WriteAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = RetryOnInterrupt(
            [&] { return ::write(fd, bytes.data() + written, bytes.size() - written); });
        if (count < 0)
            return IoErrorFromErrno(errno);
        written += static_cast<std::size_t>(count);
    }
    return IoError::None;
}

// In an append-only or immutable folder a file can be made but never renamed or removed
// again: a save there could only leave its temporary file behind, so it is refused first.
// statx tells without opening the folder for reading, which a folder that may be written
// and searched but not read does not allow; a file system that does not say there may
// still answer the flags' own call.
[[nodiscard]] IoError CheckFolderFlags(int folder) {
    constexpr auto kFixed = STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE;
    struct statx info {};
    if (::statx(folder, "", AT_EMPTY_PATH, 0, &info) == 0 &&
        (info.stx_attributes_mask & kFixed) == kFixed)
        return (info.stx_attributes & kFixed) != 0 ? IoError::FileAccessDenied : IoError::None;
    int flags = 0;
    if (::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 &&
        (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0)
        return IoError::FileAccessDenied;
    return IoError::None;
}

// The file the save replaces, opened without following a link and without effects (it is a
// regular file) to read what it carries: for reading or, failing that, for writing, which
// the process was found to be allowed. It must be the file that was looked at; `info` gets
// what it is now, so that a change its owner made meanwhile is what the new file carries.
[[nodiscard]] FileDescriptor OpenOld(const ResolvedPath& target, struct stat& info,
                                     IoError& error) {
    for (const int access : {O_RDONLY, O_WRONLY}) {
        const int fd = RetryOnInterrupt([&] {
            return ::openat(target.folder.get(), target.name.c_str(),
                            access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        });
        if (fd < 0 && errno == EACCES)
            continue;
        if (fd < 0) {
            error = errno == ELOOP ? IoError::FileAccessDenied
                                   : OldFileError(target.folder.get(), errno);
            return FileDescriptor();
        }
        FileDescriptor file(fd);
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && SameFile(info, target.info))
            return file;
        error = IoError::FileAccessDenied;
        return FileDescriptor();
    }
    error = IoError::FileAccessDenied;
    return FileDescriptor();
}

// The contents of the file `from` (open for reading) appended to `to`.
[[nodiscard]] IoError CopyContents(int from, int to) {
    std::array<char, 65536> buffer{};
    for (off_t offset = 0;;) {
        const ssize_t got =
            RetryOnInterrupt([&] { return ::pread(from, buffer.data(), buffer.size(), offset); });
        if (got <= 0)
            return got == 0 ? IoError::None : IoErrorFromErrno(errno);
        if (const IoError error = WriteAll(to, {buffer.data(), static_cast<std::size_t>(got)});
            error != IoError::None)
            return error;
        offset += got;
    }
}

[[nodiscard]] int RenameOver(int folder, const std::string& from, const std::string& to) {
    return RetryOnInterrupt([&] { return ::renameat(folder, from.c_str(), folder, to.c_str()); });
}

// Once the new name is in place the save is done; syncing the folder makes the name survive
// a power cut. A folder that may be searched but not read cannot be synced itself (EBADF):
// its file system is synced through the new file instead. A file system that cannot sync a
// folder at all (EINVAL) keeps names its own way. Any other failure, a file system turned
// read-only by an error among them, is reported as a save whose folder was not synced.
[[nodiscard]] IoError SyncFolder(int folder, int file) {
    int result = RetryOnInterrupt([&] { return ::fsync(folder); });
    if (result != 0 && errno == EBADF && file >= 0)
        result = RetryOnInterrupt([&] { return ::syncfs(file); });
    if (result == 0 || errno == EINVAL)
        return IoError::None;
    return IoError::folderNotSynced(errno);
}

} // namespace

FileReplacement::FileReplacement(const std::string& path) {
    error_ = ResolvePath(path, target_);
    if (error_ == IoError::None)
        error_ = CheckFolderFlags(target_.folder.get());
    if (error_ == IoError::None)
        error_ = readCarried();
    if (error_ == IoError::None)
        error_ = createTemporary(true);
}

IoError FileReplacement::readCarried() {
    const int folder = target_.folder.get();
    if (!target_.exists) {
        carried_.readPlainCreate(folder);
        return IoError::None;
    }
    // Only a regular file is replaced, and only one this process may write: replacing needs
    // no more than the right to write the folder, but the user expects the file's own
    // permissions to count.
    if (!S_ISREG(target_.info.st_mode))
        return IoError::FileAccessDenied;
    if (::faccessat(folder, target_.name.c_str(), W_OK, AT_EACCESS) != 0)
        return OldFileError(folder, errno);
    IoError error;
    struct stat info {};
    const FileDescriptor old = OpenOld(target_, info, error);
    if (!old.isOpen())
        return error;
    return carried_.readFrom(old.get(), info);
}

IoError FileReplacement::createTemporary(bool unnamed) {
    if (unnamed) {
        temporary_ = CreateUnnamed(target_.folder.get(), kPrivate);
        if (temporary_.isOpen())
            return IoError::None;
    }
    IoError error;
    temporary_ = CreateNamed(target_.folder.get(), temporaryName_, error);
    return error;
}

IoError FileReplacement::write(std::string_view bytes) {
    if (error_ == IoError::None)
        error_ = WriteAll(temporary_.get(), bytes);
    return error_;
}

// After the last write, which would clear set-user-ID: what the file carries, a sync, a name.
IoError FileReplacement::finishTemporary() {
    if (const IoError error = carried_.giveTo(temporary_.get()); error != IoError::None)
        return error;
    if (RetryOnInterrupt([&] { return ::fsync(temporary_.get()); }) != 0)
        return IoErrorFromErrno(errno);
    if (temporaryName_.empty() &&
        !NameUnnamed(temporary_.get(), target_.folder.get(), temporaryName_))
        return copyToNamed();
    spare_.reset(::fcntl(temporary_.get(), F_DUPFD_CLOEXEC, 0));
    if (temporary_.close() != 0)
        return IoErrorFromErrno(errno);
    return IoError::None;
}

// Where the unnamed file cannot be named, its contents go to a file with a short name, which
// is finished in its turn.
IoError FileReplacement::copyToNamed() {
    const FileDescriptor unnamed = std::move(temporary_);
    if (const IoError error = createTemporary(false); error != IoError::None)
        return error;
    if (const IoError error = CopyContents(unnamed.get(), temporary_.get()); error != IoError::None)
        return error;
    return finishTemporary();
}

IoError FileReplacement::commit() {
    if (error_ == IoError::None)
        error_ = finishTemporary();
    const int folder = target_.folder.get();
    if (error_ == IoError::None && RenameOver(folder, temporaryName_, target_.name) != 0)
        error_ = FolderError(errno);
    if (error_ != IoError::None) {
        const IoError error = error_;
        cancel();
        return error;
    }
    temporaryName_.clear(); // it is the file's name now
    return SyncFolder(folder, spare_.get());
}

// The folder's flags are checked before anything is made in it, so only a folder made
// append-only meanwhile keeps the temporary file; the replacement's own failure is what the
// user is shown then too, as it says why it failed.
void FileReplacement::cancel() {
    if (!temporaryName_.empty())
        (void)::unlinkat(target_.folder.get(), temporaryName_.c_str(), 0);
    temporaryName_.clear();
    temporary_.reset();
    if (error_ == IoError::None)
        error_ = IoError::system(ECANCELED);
}

} // namespace morvantide
