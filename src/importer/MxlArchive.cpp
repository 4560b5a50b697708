#include "importer/MxlArchive.h"

#include "importer/ImportTunables.h"

#include <memory>
#include <pugixml.hpp>
#include <zip.h>

namespace velmora::importer {

namespace {
using Archive = std::unique_ptr<zip_t, void (*)(zip_t*)>;
using Entry = Result<QByteArray>;

// One entry by name, whole and checked (libzip checks the CRC at the end of the data).
Entry readEntry(zip_t* zip, const QByteArray& name) {
    const zip_int64_t index = zip_name_locate(zip, name.constData(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        return Entry::failure(QStringLiteral("no ") + QString::fromUtf8(name));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return Entry::failure(QStringLiteral("a damaged ") + QString::fromUtf8(name));
    if (stat.size > zip_uint64_t(import_config::kLargestFileBytes))
        return Entry::failure(
            QStringLiteral("a %1 too large for a score").arg(QString::fromUtf8(name)));
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
        zip_fopen_index(zip, zip_uint64_t(index), 0), zip_fclose);
    if (!file)
        return Entry::failure(QStringLiteral("an unreadable ") + QString::fromUtf8(name));
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    zip_int64_t total = 0;
    while (total < zip_int64_t(stat.size)) {
        const zip_int64_t n = zip_fread(file.get(), data.data() + total,
                                        zip_uint64_t(stat.size) - zip_uint64_t(total));
        if (n <= 0)
            break;
        total += n;
    }
    char probe;
    if (total != zip_int64_t(stat.size) || zip_fread(file.get(), &probe, 1) != 0)
        return Entry::failure(QStringLiteral("a damaged ") + QString::fromUtf8(name));
    return Entry::success(data);
}
} // namespace

Result<QByteArray> MxlArchive::score(const QByteArray& archive) {
    const QString notArchive = QStringLiteral("it is not a readable .mxl archive");
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    zip_t* raw =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!raw) {
        if (source)
            zip_source_free(source);
        return Entry::failure(notArchive);
    }
    Archive zip(raw, [](zip_t* z) { zip_discard(z); });
    const Entry container = readEntry(zip.get(), "META-INF/container.xml");
    if (!container)
        return Entry::failure(QStringLiteral("the .mxl archive has %1").arg(container.error()));
    pugi::xml_document doc;
    if (!doc.load_buffer(container.value().constData(), std::size_t(container.value().size())))
        return Entry::failure(QStringLiteral("the .mxl container cannot be read"));
    for (const pugi::xpath_node& r : doc.select_nodes("//rootfile")) {
        const QString media = QString::fromUtf8(r.node().attribute("media-type").value());
        if (!media.isEmpty() && !media.contains(QLatin1String("musicxml")))
            continue;
        const QByteArray path = r.node().attribute("full-path").value();
        const Entry score = readEntry(zip.get(), path);
        if (!score)
            return Entry::failure(QStringLiteral("the .mxl archive has %1").arg(score.error()));
        return score;
    }
    return Entry::failure(QStringLiteral("the .mxl container names no score"));
}

} // namespace velmora::importer
