#pragma once

#include "morvantide/io_error.h"
#include "morvantide/saved_game.h"

#include <string>

namespace morvantide {

// Reads a saved game from a file, following symbolic links as ReadableFile does. Anything
// but a regular file is refused as access denied without being opened (a folder, a device
// or a pipe never hangs the program or sets anything off), and only as much of the file is
// read as the reader needs.
[[nodiscard]] SavedGameResult ReadSavedGameFile(const std::string& path);

// Replaces the file at `path` with the saved game `text`, whole or not at all: links are
// followed as Open follows them, anything but a regular file this process may write is
// refused with FileAccessDenied, and the new file keeps what the old one carries (its mode,
// owner, group, ACL and attributes, as they are when the save opens it) or is refused. After
// the rename only the folder's sync can fail: IoError::SavedFolderNotSynced says the game was
// saved.
[[nodiscard]] IoError WriteSavedGameFile(const std::string& path, const std::string& text);

// A save that runs into the process's file-size limit (ulimit -f) must fail as a full disk
// does, with the game still on the board, instead of ending the program with SIGXFSZ: the
// program calls this once at its start.
void IgnoreFileSizeLimitSignal();

} // namespace morvantide
