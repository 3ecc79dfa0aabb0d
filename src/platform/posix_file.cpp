/*
 * Implements FileDescriptor's move assignment, reset and explicit close, plus small helpers that
 * compare files by device and inode, name an open descriptor under /proc/self/fd, and make a
 * nameless file in a folder.
 */
#include "posix_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace morvantide {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this check a self-move would close the descriptor and then keep its dead number.
    if (this != &other) {
        reset(other.fd_);
        other.fd_ = -1;
    }
    return *this;
}

void FileDescriptor::reset(int fd) {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

int FileDescriptor::close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string ProcPathOf(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

FileDescriptor CreateUnnamed(int folder, mode_t mode) {
    return FileDescriptor(RetryOnInterrupt(
        [&] { return ::openat(folder, ".", O_RDWR | O_TMPFILE | O_CLOEXEC, mode); }));
}

} // namespace morvantide
