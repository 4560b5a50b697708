#pragma once

#include <QtGlobal>

#include <chrono>

namespace velmora::content {

using namespace std::chrono_literals;

// Number of the last additional content file ("content_10.xml").
inline constexpr int kContentQtyNo = 10;
// Delay between unpacking an archive and the loading chain.
inline constexpr std::chrono::milliseconds kImportDelay = 200ms;
// Attempts at the content pack download, and the pause between two of them.
inline constexpr int kPackDownloadAttempts = 3;
inline constexpr std::chrono::milliseconds kPackRetryDelay = 1500ms;
// Bounds of every XML text the store reads (lesson files, routine files, the update answer):
// beyond either the text counts as damaged. Real files are a few hundred KB and 8 deep.
inline constexpr qsizetype kMaxXmlBytes = 4 * 1024 * 1024;
inline constexpr int kMaxXmlDepth = 32;
// The update check and its archive end within this time of the check's start; beyond it
// the content on disk is loaded and the next start offers the update again.
inline constexpr std::chrono::milliseconds kUpdateDeadline = 4s;
// A content pack download without its whole answer after this long has failed.
inline constexpr std::chrono::milliseconds kPackTimeout = 60s;
// The pack downloaded on the first start.
inline constexpr const char* kDefaultPack = "sample";

} // namespace velmora::content
