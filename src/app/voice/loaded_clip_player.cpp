#include "voice/loaded_clip_player.h"

#include "voice/voice_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QtDebug>

namespace morvantide {

namespace {

const QString kModuleFileName = QStringLiteral("libmorvantide-voice.so");

} // namespace

LoadedClipPlayer::LoadedClipPlayer() : LoadedClipPlayer(installedCandidates()) {}

LoadedClipPlayer::LoadedClipPlayer(QStringList candidates) : candidates_(std::move(candidates)) {}

// The module stays loaded: the player is destroyed while its code is still mapped, and a thread
// of the player that the sound system holds may outlive it.
LoadedClipPlayer::~LoadedClipPlayer() = default;

QStringList LoadedClipPlayer::installedCandidates() {
    const QDir folder(QCoreApplication::applicationDirPath());
    QStringList candidates = {
        folder.filePath(kModuleFileName),
        QDir::cleanPath(
            folder.filePath(QStringLiteral("../lib/games/morvantide/") + kModuleFileName)),
        QStringLiteral(MORVANTIDE_INSTALLED_VOICE_FOLDER "/") + kModuleFileName,
        QStringLiteral("/usr/lib/games/morvantide/") + kModuleFileName,
    };
    candidates.removeDuplicates();
    return candidates;
}

bool LoadedClipPlayer::load() {
    if (tried_)
        return player_ != nullptr;
    tried_ = true;
    QStringList failures;
    for (const QString& candidate : candidates_) {
        if (!QFileInfo::exists(candidate))
            continue;
        QLibrary module(candidate);
        const auto create =
            reinterpret_cast<CreateClipPlayerFunction>(module.resolve(kCreateClipPlayerSymbol));
        player_.reset(create != nullptr ? create() : nullptr);
        if (player_ != nullptr)
            return true;
        failures.append(create != nullptr ? QStringLiteral("%1 made no player").arg(candidate)
                                          : module.errorString());
    }
    loadFailure_ = failures.isEmpty() ? QStringLiteral("не найден модуль голоса")
                                      : QStringLiteral("модуль голоса не загружается");
    qWarning().noquote() << "The voice is not available:"
                         << (failures.isEmpty() ? "none of these files exists: " +
                                                      candidates_.join(QStringLiteral(", "))
                                                : failures.join(QStringLiteral("; ")));
    return false;
}

void LoadedClipPlayer::playPhrase(const QStringList& names) {
    if (load())
        player_->playPhrase(names);
}

std::optional<QString> LoadedClipPlayer::unavailableReason() {
    // Asked each time the voice is switched on: a module that did not load before is looked for
    // again, in case it has been installed since.
    if (player_ == nullptr)
        tried_ = false;
    if (!load())
        return loadFailure_;
    return player_->unavailableReason();
}

} // namespace morvantide
