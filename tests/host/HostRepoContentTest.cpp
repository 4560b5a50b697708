#include "HostProcess.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

// The repository's own content, served from the host's default content folder.
class RepoContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        _host = std::make_unique<HostProcess>(
            std::vector<std::string>{"--data", (_dir.path() / "data").string()});
        ASSERT_GT(_host->port(), 0) << _host->errorOutput();
    }

    std::map<std::string, std::string> archive(const std::string& path) {
        auto result = _host->get(path);
        EXPECT_TRUE(result && result->status == 200) << path;
        return result ? zipEntries(result->body) : std::map<std::string, std::string>{};
    }

    TempDir _dir;
    std::unique_ptr<HostProcess> _host;
};

namespace {

// The file attributes of every routine below root.
std::vector<std::string> routineFiles(const pugi::xml_node& root) {
    std::vector<std::string> files;
    for (const pugi::xpath_node& node : root.select_nodes(".//routine[@file]")) {
        files.emplace_back(node.node().attribute("file").value());
    }
    return files;
}

} // namespace

TEST_F(RepoContentTest, SamplePackHoldsContentXmlAndEveryRoutineFile) {
    const auto entries = archive("/variant_system_v2/software_download_content.zip?"
                                 "content_pack=sample&software_version=1.0.0.m"
                                 "&software_variant=violin&software_platform=Linux");
    ASSERT_EQ(entries.count("content.xml"), 1u);
    pugi::xml_document content;
    ASSERT_TRUE(content.load_string(entries.at("content.xml").c_str()));
    const auto files = routineFiles(content.document_element());
    EXPECT_GE(content.document_element().select_nodes("lesson").size(), 4u);
    EXPECT_FALSE(files.empty());
    for (const std::string& file : files) {
        EXPECT_EQ(entries.count(file), 1u) << file;
    }
}

TEST_F(RepoContentTest, UpdateSetOffersLessonsWhoseFilesAreInTheUpdateArchive) {
    auto result = _host->get("/variant_system_v2/software_update.php?software_variant=violin"
                             "&software_version=1.0.0.m");
    ASSERT_TRUE(result && result->status == 200);
    pugi::xml_document lessons;
    const std::string wrapped = "<xml>" + result->body + "</xml>";
    ASSERT_TRUE(lessons.load_string(wrapped.c_str()));
    EXPECT_GE(lessons.document_element().select_nodes("lesson").size(), 1u);
    const auto files = routineFiles(lessons.document_element());
    EXPECT_FALSE(files.empty());

    const auto entries = archive("/variant_repository/violin_update.zip");
    for (const std::string& file : files) {
        EXPECT_EQ(entries.count(file), 1u) << file;
    }
}
