#include "platform/testing/ZipBuilder.h"

#include <cstdlib>
#include <cstring>
#include <zip.h>

namespace velmora {

ZipBuilder& ZipBuilder::addFile(const QString& name, const QByteArray& data, bool deflate) {
    _items.push_back({name, data, false, deflate});
    return *this;
}

ZipBuilder& ZipBuilder::addFolder(const QString& name) {
    _items.push_back({name, {}, true, false});
    return *this;
}

QByteArray ZipBuilder::build() const {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        return {};
    zip_source_keep(buffer);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!zip) {
        zip_source_free(buffer);
        return {};
    }
    bool ok = true;
    for (const Item& item : _items) {
        const QByteArray name = item.name.toUtf8();
        if (item.folder) {
            ok = ok && zip_dir_add(zip, name.constData(), ZIP_FL_ENC_UTF_8) >= 0;
            continue;
        }
        // libzip frees the copy when the archive is written (an empty entry needs none).
        void* copy = nullptr;
        if (!item.data.isEmpty()) {
            copy = std::malloc(item.data.size());
            std::memcpy(copy, item.data.constData(), item.data.size());
        }
        zip_source_t* src = zip_source_buffer(zip, copy, item.data.size(), copy ? 1 : 0);
        const zip_int64_t index =
            src ? zip_file_add(zip, name.constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (src)
                zip_source_free(src);
            ok = false;
            continue;
        }
        zip_set_file_compression(zip, zip_uint64_t(index),
                                 item.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (!ok || zip_close(zip) != 0) {
        zip_discard(zip); // zip_close keeps the archive open when it fails
        zip_source_free(buffer);
        return {};
    }
    QByteArray out;
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        if (size > 0) {
            out.resize(qsizetype(size));
            if (zip_source_read(buffer, out.data(), zip_uint64_t(size)) != size)
                out.clear();
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return out;
}

} // namespace velmora
