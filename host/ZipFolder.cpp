#include "ZipFolder.h"

#include <algorithm>
#include <memory>
#include <zip.h>

namespace velmora::host {

namespace fs = std::filesystem;

std::vector<std::string> folderFiles(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec);
    if (ec) {
        return files;
    }
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            break;
        }
        const fs::directory_entry& entry = *it;
        if (entry.is_symlink(ec)) {
            if (entry.is_directory(ec)) {
                it.disable_recursion_pending();
            }
            continue;
        }
        if (entry.is_regular_file(ec)) {
            files.push_back(entry.path().lexically_relative(folder).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> zipFiles(const fs::path& folder, const std::vector<std::string>& files,
                                    std::string& error) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    if (!buffer) {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return std::nullopt;
    }
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(buffer, zip_source_free);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &zipError);
    if (!archive) {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return std::nullopt;
    }
    zip_error_fini(&zipError);
    zip_source_keep(buffer);

    for (const std::string& name : files) {
        const std::string path = (folder / name).string();
        zip_source_t* source = zip_source_file(archive, path.c_str(), 0, -1);
        if (!source) {
            error = "cannot read " + path;
            zip_discard(archive);
            return std::nullopt;
        }
        const zip_int64_t index =
            zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            error = "cannot add " + name + ": " + zip_strerror(archive);
            zip_source_free(source);
            zip_discard(archive);
            return std::nullopt;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(archive) != 0) {
        error = std::string("cannot write the archive: ") + zip_strerror(archive);
        zip_discard(archive);
        return std::nullopt;
    }

    zip_stat_t stat;
    if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0) {
        error = "cannot read the archive back";
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t read = zip_source_read(buffer, bytes.data(), stat.size);
    zip_source_close(buffer);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        error = "cannot read the archive back";
        return std::nullopt;
    }
    return bytes;
}

} // namespace velmora::host
