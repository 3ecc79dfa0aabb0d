/*
 * Decodes every readable .wav file of a folder once, when the store is made, into a map keyed by
 * the upper-cased base name, and answers lookups from that map. The constructor and clip() both
 * upper-case the name, which is what makes lookups ignore case.
 */
#include "voice/clip_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

namespace morvantide {

ClipStore::ClipStore(const QString& folder) {
    const QDir dir(folder);
    // Sorting by name makes the choice between two files that differ only in case the same on
    // every run.
    for (const QString& name :
         dir.entryList({QStringLiteral("*.wav")}, QDir::Files | QDir::Readable, QDir::Name)) {
        QFile file(dir.filePath(name));
        QString why;
        std::optional<PcmClip> clip;
        if (file.open(QIODevice::ReadOnly))
            clip = DecodeWav(file.readAll(), &why);
        else
            why = file.errorString();
        // Two files that differ only in case would share a name: the first one is kept.
        if (clip)
            clips_.try_emplace(QFileInfo(name).completeBaseName().toUpper(), std::move(*clip));
        else
            qWarning().noquote() << "A clip cannot be played:"
                                 << QStringLiteral("%1: %2").arg(file.fileName(), why);
    }
}

const PcmClip* ClipStore::clip(const QString& name) const {
    const auto found = clips_.find(name.toUpper());
    return found != clips_.end() ? &found->second : nullptr;
}

} // namespace morvantide
