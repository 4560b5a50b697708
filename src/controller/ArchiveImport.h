#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

namespace velmora {

class Files;

// Unpacks a content archive into a folder of the storage.
class ArchiveImport {
public:
    ArchiveImport() = delete;

    // A relative path that stays inside its folder: not empty, not absolute, no drive letter,
    // no "." or ".." step, no backslash.
    static bool isSafePath(const QString& name);

    // Writes every file entry whose name is safe to folder/name, asynchronously, replacing
    // files and creating folders; folder entries and unsafe names are skipped. The top-level
    // "content.xml" is written after every other entry, so that its presence marks a finished
    // import. A top-level "custom.xml" never replaces the learner's existing one. Nothing is
    // written when the archive is rejected. Gives the number of files.
    static Result<int> unpack(Files& files, const QString& folder, const QByteArray& archive);
};

} // namespace velmora
