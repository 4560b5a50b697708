#include "platform/ZipReader.h"

#include <memory>
#include <zip.h>

namespace velmora {

namespace {
using Archive = std::unique_ptr<zip_t, void (*)(zip_t*)>;

QString libzipError(zip_error_t* error) {
    return QString::fromUtf8(zip_error_strerror(error));
}
} // namespace

Result<std::vector<ZipEntry>> ZipReader::read(const QByteArray& archive, qint64 maxTotalBytes) {
    using R = Result<std::vector<ZipEntry>>;
    if (archive.isEmpty())
        return R::failure(QStringLiteral("empty archive"));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.constData(), archive.size(), 0, &error);
    if (!source) {
        const QString text = libzipError(&error);
        zip_error_fini(&error);
        return R::failure(QStringLiteral("cannot read archive: ") + text);
    }
    zip_t* raw = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!raw) {
        zip_source_free(source);
        const QString text = libzipError(&error);
        zip_error_fini(&error);
        return R::failure(QStringLiteral("damaged archive: ") + text);
    }
    zip_error_fini(&error);
    Archive zip(raw, [](zip_t* z) { zip_discard(z); });

    std::vector<ZipEntry> entries;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    // The sizes the directory declares; reading checks each entry against its own.
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip.get(), zip_uint64_t(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE))
            return R::failure(QStringLiteral("damaged archive: entry %1 unreadable").arg(i));
        total += stat.size;
        if (stat.size > zip_uint64_t(maxTotalBytes) || total > zip_uint64_t(maxTotalBytes))
            return R::failure(
                QStringLiteral("archive unpacks to more than %1 bytes").arg(maxTotalBytes));
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME))
            return R::failure(QStringLiteral("damaged archive: entry %1 unreadable").arg(i));
        ZipEntry entry;
        entry.name = QString::fromUtf8(stat.name);
        entry.isFolder = entry.name.endsWith(QLatin1Char('/'));
        if (!entry.isFolder) {
            if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > zip_uint64_t(INT32_MAX))
                return R::failure(QStringLiteral("unsupported entry: ") + entry.name);
            std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
                zip_fopen_index(zip.get(), zip_uint64_t(i), 0), zip_fclose);
            if (!file)
                return R::failure(QStringLiteral("cannot open entry %1: %2")
                                      .arg(entry.name, QString::fromUtf8(zip_strerror(zip.get()))));
            entry.data.resize(qsizetype(stat.size));
            zip_int64_t total = 0;
            while (total < zip_int64_t(stat.size)) {
                const zip_int64_t n = zip_fread(file.get(), entry.data.data() + total,
                                                zip_uint64_t(stat.size) - zip_uint64_t(total));
                if (n <= 0)
                    break;
                total += n;
            }
            // One more read reaches the end, where libzip checks the CRC.
            char probe;
            const zip_int64_t tail =
                total == zip_int64_t(stat.size) ? zip_fread(file.get(), &probe, 1) : -1;
            if (total != zip_int64_t(stat.size) || tail != 0)
                return R::failure(
                    QStringLiteral("damaged entry %1: %2")
                        .arg(entry.name, QString::fromUtf8(zip_file_strerror(file.get()))));
        }
        entries.push_back(std::move(entry));
    }
    return R::success(std::move(entries));
}

} // namespace velmora
