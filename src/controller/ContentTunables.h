#pragma once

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
// The pack downloaded on the first start.
inline constexpr const char* kDefaultPack = "sample";

} // namespace velmora::content
