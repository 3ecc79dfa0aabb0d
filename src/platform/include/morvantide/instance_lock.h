#pragma once

#include <string>

namespace morvantide {

// A per-user lock with a name that lives exactly as long as some process holding it runs.
// Every holder keeps a shared `flock` on a file in the user's private runtime folder, so the
// kernel drops a holder's part when it ends, however it ends, and the name is free again when
// the last holder has gone. The lock's files are in $XDG_RUNTIME_DIR when it is a private
// folder of this user's, else in the private folder ".cache/morvantide" of the user's home
// ($HOME, or the password database's), made on first use; links on the way are followed as
// a save follows them. When no lock can be made, stderr says why.
class InstanceLock {
public:
    // Joins the holders of `name`; alreadyExisted() tells whether another process held it.
    explicit InstanceLock(const std::string& name);
    ~InstanceLock();

    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when the lock could not be made at all; the caller then counts as the first holder.
    [[nodiscard]] bool isHeld() const { return fd_ >= 0; }
    // Another process held the name when this one took it.
    [[nodiscard]] bool alreadyExisted() const { return alreadyExisted_; }

private:
    int fd_ = -1;
    bool alreadyExisted_ = false;
};

} // namespace morvantide
