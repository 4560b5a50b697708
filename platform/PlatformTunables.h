#pragma once

#include <QEasingCurve>
#include <QSize>
#include <QtGlobal>

#include <chrono>
#include <cstddef>

namespace velmora::platform_config {

using namespace std::chrono_literals;

// Step of tween frames (about 60 per second).
inline constexpr std::chrono::milliseconds kTweenFrame = 16ms;
// Easing of a tween that names none.
inline constexpr QEasingCurve::Type kDefaultEasing = QEasingCurve::OutQuad;
// Power of the throw's strong ease-out, 1 - (1 - t)^p: it leaves at p times its mean speed.
inline constexpr double kThrowEasePower = 5;
// Shortest period of a repeating timer; a zero period would never let time move on.
inline constexpr std::chrono::milliseconds kMinRepeatInterval = 1ms;
// An HTTP transfer that stalls this long counts as a transport failure.
inline constexpr std::chrono::milliseconds kHttpTransferTimeout = 30s;
// Most bytes an archive may unpack to, all entries together (a content pack is a few MB).
inline constexpr qint64 kMaxUnpackedArchiveBytes = 64 * 1024 * 1024;
// Largest file read whole; a longer one, or one that is no regular file, is refused.
inline constexpr qint64 kMaxReadFileBytes = 64 * 1024 * 1024;
// Largest HTTP answer taken; a longer one is a transport failure.
inline constexpr qint64 kMaxHttpAnswerBytes = 64 * 1024 * 1024;
// The window the app opens with, when the screen holds it.
inline constexpr QSize kDefaultWindowSize{1280, 800};
// Room kept for the window's frame when the window must shrink to fit the screen.
inline constexpr QSize kWindowFrameAllowance{16, 40};
// The lock file in the storage root that keeps a second instance off the same folder.
inline constexpr const char* kStorageLockFile = "instance.lock";
// Folder under the storage root for temporary files.
inline constexpr const char* kTempFolder = "tmp";
// Most threads that flush the files of one set to the disk at once.
inline constexpr std::size_t kFileSetSyncThreads = 64;

} // namespace velmora::platform_config
