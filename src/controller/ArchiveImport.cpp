#include "controller/ArchiveImport.h"

#include "platform/Files.h"
#include "platform/ZipReader.h"

#include <QStringList>

namespace velmora {

bool ArchiveImport::isSafePath(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    if (name.size() >= 2 && name[1] == QLatin1Char(':'))
        return false;
    for (const QString& step : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("..") || step == QLatin1String("."))
            return false;
    }
    return !name.split(QLatin1Char('/'), Qt::SkipEmptyParts).isEmpty();
}

Result<int> ArchiveImport::unpack(Files& files, const QString& folder, const QByteArray& archive) {
    Result<std::vector<ZipEntry>> entries = ZipReader::read(archive);
    if (!entries)
        return Result<int>::failure(entries.error());
    const ZipEntry* content = nullptr;
    int written = 0;
    for (const ZipEntry& entry : entries.value()) {
        if (entry.isFolder || entry.name.endsWith(QLatin1Char('/')) || !isSafePath(entry.name))
            continue;
        if (entry.name == QLatin1String("content.xml")) {
            content = &entry;
            continue;
        }
        // The learner's own lessons and tempos are never replaced by downloaded content.
        if (entry.name == QLatin1String("custom.xml") &&
            files.exists(folder + QStringLiteral("/custom.xml")))
            continue;
        files.writeBytesAsync(folder + QLatin1Char('/') + entry.name, entry.data);
        ++written;
    }
    if (content) {
        files.writeBytesAsync(folder + QStringLiteral("/content.xml"), content->data);
        ++written;
    }
    return Result<int>::success(written);
}

} // namespace velmora
