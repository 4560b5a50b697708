#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velmora::host {

// A variant's update set: its version, the lessons it adds and its archive.
struct UpdateSet {
    std::string versionText;
    std::vector<long> version;
    std::string lessons;
};

// The content folder: packs/<pack>/ and updates/<variant>/ (version.txt, lessons.xml, files/).
// Names from requests select only among the folders that exist.
class ContentLibrary {
public:
    explicit ContentLibrary(std::filesystem::path root);

    const std::filesystem::path& root() const { return _root; }
    // The names of the packs present, sorted.
    std::vector<std::string> packNames() const;
    // The ZIP of a pack; no value for a name that is not one of packNames() or an empty pack.
    std::optional<std::string> packArchive(const std::string& name, std::string& error);
    // The update set of a variant; no value when it has none or it is malformed.
    std::optional<UpdateSet> updateSet(const std::string& variant, std::string& error) const;
    // The ZIP of a variant's update files; no value when it has none.
    std::optional<std::string> updateArchive(const std::string& variant, std::string& error);

private:
    std::optional<std::filesystem::path> childFolder(const std::filesystem::path& parent,
                                                     const std::string& name) const;
    std::optional<std::string> cachedArchive(const std::filesystem::path& folder,
                                             std::string& error);

    std::filesystem::path _root;
    struct CachedArchive {
        std::string signature;
        std::string bytes;
    };
    std::mutex _mutex;
    std::map<std::string, CachedArchive> _archives;
};

} // namespace velmora::host
