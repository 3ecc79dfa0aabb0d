#pragma once

namespace morvantide {

// The system calls of the file and lock code that a test can make fail, to see what the user
// is shown and what is left on disk when a disk or a file system misbehaves. The test
// executable is linked with these calls wrapped (ld --wrap), so the library makes its real
// calls and a failure reaches it as the call's own -1 and errno. Calls are told apart by
// what they are asked to do:
enum class FileCall {
    CreateUnnamed,   // openat with O_TMPFILE: a save's unnamed file, the create-mode probe
    CreateTemporary, // openat with O_CREAT: a save's short temporary name, a lock file
    NameUnnamed,     // linkat: naming the unnamed file through /proc
    Write,
    OpenOld,      // openat of an existing file that is not a folder: the file a save replaces
    GiveOwner,    // fchown
    SetAttribute, // fsetxattr: an extended attribute, an ACL among them
    Sync,         // fsync of a file
    Rename,
    SyncFolder, // fsync of a folder
    Read,
    Lock,                    // flock, but for the call below
    ExclusiveLockOnReadOnly, // flock for an exclusive lock on a descriptor open only to read
};

// Before each of these calls the hook is asked for an errno to fail the call with (0: make
// the call). nullptr removes the hook.
using FileFaultHook = int (*)(FileCall call);
void SetFileFaultHook(FileFaultHook hook);

} // namespace morvantide
