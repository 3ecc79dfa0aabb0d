/*
 * Connects the saved-game reader and writer to real files: reading streams a ReadableFile's bytes
 * into ReadSavedGame through a callback, and writing fills a FileReplacement with the text and
 * then commits it.
 */
#include "morvantide/saved_game_file.h"

#include "file_replacement.h"
#include "morvantide/readable_file.h"

#include <csignal>

namespace morvantide {

void IgnoreFileSizeLimitSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

SavedGameResult ReadSavedGameFile(const std::string& path) {
    ReadableFile file(path);
    if (!file.isOpen())
        return {file.error(), {}};
    SavedGameResult result = ReadSavedGame(
        [&file](char* buffer, std::size_t capacity) { return file.read(buffer, capacity); });
    // A failed read outranks whatever the reader made of the bytes it got, so the caller sees the
    // read error and an empty game.
    if (file.readError() != IoError::None)
        result = {file.readError(), {}};
    return result;
}

IoError WriteSavedGameFile(const std::string& path, const std::string& text) {
    FileReplacement file(path);
    if (const IoError error = file.write(text); error != IoError::None)
        return error;
    // Commit is reached only once the whole text has been written without error.
    return file.commit();
}

} // namespace morvantide
