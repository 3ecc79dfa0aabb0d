#pragma once

#include "carried_attributes.h"
#include "morvantide/io_error.h"
#include "posix_file.h"
#include "resolved_path.h"

#include <string>
#include <string_view>

namespace morvantide {

// A file replaced whole, as an editor saves it: what is written goes to a private temporary
// file beside it, and commit() puts that in the file's place, so the file holds either its old
// or its new contents, never a part. cancel(), or the end of the object before commit(),
// leaves the old file as it was and nothing behind.
// - symbolic links are followed as ReadableFile follows them, through any chain; the file
//   they end at is written (made when missing) and the links stay links;
// - anything there that is not a regular file (a folder, pipe, socket or device) is refused
//   with FileAccessDenied before anything is made, and so is a file the process may not
//   write, as the kernel judges it for this process (root may write a read-only file), and
//   a folder that is append-only or immutable, where nothing made could be taken away;
// - the new file gets what the old one carries when it is opened (CarriedAttributes); a new
//   file gets what a plain create gives;
// - the temporary file is unnamed where the file system allows and /proc can name it at the
//   commit, else it has a short name; on any failure before the rename nothing is left;
// - after the rename the replacement is done: the folder is synced, and a failure there gives
//   IoError::SavedFolderNotSynced, which says the file was replaced.
// A file with several hard links is replaced under the one name: the other names keep the
// old contents. A folder on the way that is missing, or that disappears meanwhile, gives
// InvalidFilename.
class FileReplacement {
public:
    // Finds the file and makes the temporary file; a failure is what write() and commit()
    // give then.
    explicit FileReplacement(const std::string& path);
    ~FileReplacement() { cancel(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Appends to the new contents.
    [[nodiscard]] IoError write(std::string_view bytes);
    // Puts the new contents in the file's place; after a failure the old file is as it was.
    [[nodiscard]] IoError commit();
    // Gives the new contents up; later calls of write() and commit() fail with ECANCELED.
    void cancel();

private:
    [[nodiscard]] IoError readCarried();
    [[nodiscard]] IoError createTemporary(bool unnamed);
    [[nodiscard]] IoError finishTemporary();
    [[nodiscard]] IoError copyToNamed();

    ResolvedPath target_;
    CarriedAttributes carried_;
    FileDescriptor temporary_;
    std::string temporaryName_; // empty while the temporary file has no name
    FileDescriptor spare_;      // the new file still open after the rename, to sync its folder
    IoError error_;
};

} // namespace morvantide
