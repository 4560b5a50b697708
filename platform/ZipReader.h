#pragma once

#include "platform/PlatformTunables.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace velmora {

struct ZipEntry {
    QString name; // as stored, UTF-8; folders end with "/"
    bool isFolder = false;
    QByteArray data; // uncompressed; empty for folders
};

// Reads a whole ZIP archive held in memory (stored and deflated entries) with libzip.
class ZipReader {
public:
    // Entries in archive order, or an error text for a damaged or unsupported archive, or
    // one whose entries unpack to more than maxTotalBytes in all (checked before anything
    // is unpacked).
    static Result<std::vector<ZipEntry>>
    read(const QByteArray& archive,
         qint64 maxTotalBytes = platform_config::kMaxUnpackedArchiveBytes);
};

} // namespace velmora
