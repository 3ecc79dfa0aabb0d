#pragma once

#include "morvantide/io_error.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace morvantide {

// Owns a file descriptor and closes it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool isOpen() const { return fd_ >= 0; }
    void reset(int fd = -1);
    // Closes now and returns close(2)'s result: a delayed write error can surface here.
    [[nodiscard]] int close();
    // Hands the descriptor over: it is no longer closed here.
    [[nodiscard]] int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Whether two descriptions are of the same file.
[[nodiscard]] bool SameFile(const struct stat& a, const struct stat& b);

// The name /proc gives the open file `fd`, which works even for a file that has none.
[[nodiscard]] std::string ProcPathOf(int fd);

// A new file without a name in `folder`, open for reading and writing, with the permission
// bits a plain create with `mode` gets there; not open where the file system makes none.
[[nodiscard]] FileDescriptor CreateUnnamed(int folder, mode_t mode);

// Calls `call` again for as long as a signal interrupts it.
template <typename Call> auto RetryOnInterrupt(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

} // namespace morvantide
