#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora {

// A set of files written as one, by absolute paths: the usual crash-safe replacement of a
// file (temporary file, flush, rename over the target, flush of the folder; POSIX rename()
// and fsync()) made for many at once. Every file is first written beside its target under a
// temporary hidden name, without a flush; one flush then covers them all (fdatasync of every
// file at once, from parallel threads: one journal commit serves them on the usual file
// systems instead of one commit per file); then each temporary file is renamed over its
// target, with the catchable termination signals held back, and every folder is synced. A
// failure before the renames removes every temporary file and leaves every target as it was;
// a rename that fails undoes the renames before it (a replaced file gets its old content
// back). Only the targets change: other files of the folders stay as they are. Every file is
// on the disk before the first rename, so a crash leaves no target half written; a power cut
// within the renames themselves (no waiting there) can leave the first of them done, each
// whole: where the set must appear at once, name it from one file written after it (as the
// custom lessons' file names the imported routines).
class FileSet {
public:
    struct Entry {
        QString path; // absolute
        QByteArray bytes;
    };

    FileSet() = delete;

    // Writes the files, creating missing folders. Not durable: the same renames without the
    // flushes (a throwaway folder). The error names the file and the system's reason.
    static Status write(const QList<Entry>& entries, bool durable = true);
};

} // namespace velmora
