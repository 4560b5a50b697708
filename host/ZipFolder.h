#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora::host {

// The regular files below a folder, as paths relative to it with "/" separators, sorted.
// Symbolic links and other special files are left out.
std::vector<std::string> folderFiles(const std::filesystem::path& folder);

// A ZIP archive (deflate) of the given files of a folder, entry names as given; no value and
// a message on failure.
std::optional<std::string> zipFiles(const std::filesystem::path& folder,
                                    const std::vector<std::string>& files, std::string& error);

} // namespace velmora::host
