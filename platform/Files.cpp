#include "platform/Files.h"

#include "platform/FileSet.h"
#include "platform/PlatformTunables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <cstdio>

namespace velmora {

Files::Files(QString root, Clock& clock)
    : _root(QDir::cleanPath(QDir(root).absolutePath())), _clock(clock) {}

QString Files::absolutePath(const QString& path) const {
    const QString joined = QDir::cleanPath(_root + QLatin1Char('/') + path);
    if (joined != _root && !joined.startsWith(_root + QLatin1Char('/')))
        return QString();
    return joined;
}

Result<QByteArray> Files::readBytes(const QString& path) const {
    const QString full = absolutePath(path);
    if (full.isEmpty())
        return Result<QByteArray>::failure(QStringLiteral("path outside storage: ") + path);
    Result<QByteArray> bytes = readFileAt(full, platform_config::kMaxReadFileBytes);
    if (!bytes)
        return Result<QByteArray>::failure(bytes.error() + QStringLiteral(": ") + path);
    return bytes;
}

Result<QByteArray> Files::readFileAt(const QString& fullPath, qint64 limit) {
    // Only regular files (a link is followed), and only up to the limit: a device or a
    // pipe could be endless, and opening a pipe without a writer blocks.
    const QFileInfo info(fullPath);
    if (info.exists() && !info.isFile())
        return Result<QByteArray>::failure(QStringLiteral("not a regular file"));
    QFile file(fullPath);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(file.errorString());
    if (file.size() > limit)
        return Result<QByteArray>::failure(QStringLiteral("file too large"));
    // The file may grow while it is read: never take more than the limit.
    QByteArray bytes;
    bytes.reserve(qsizetype(file.size()));
    constexpr qint64 chunk = 64 * 1024;
    while (!file.atEnd()) {
        const QByteArray part = file.read(chunk);
        if (part.isEmpty())
            break;
        if (bytes.size() + part.size() > limit)
            return Result<QByteArray>::failure(QStringLiteral("file too large"));
        bytes += part;
    }
    return Result<QByteArray>::success(std::move(bytes));
}

Result<QString> Files::readText(const QString& path) const {
    Result<QByteArray> bytes = readBytes(path);
    if (!bytes)
        return Result<QString>::failure(bytes.error());
    return Result<QString>::success(QString::fromUtf8(bytes.value()));
}

Status Files::writeBytes(const QString& path, const QByteArray& bytes) {
    const QString full = absolutePath(path);
    if (full.isEmpty() || full == _root)
        return Status::failure(QStringLiteral("path outside storage: ") + path);
    if (!QDir().mkpath(QFileInfo(full).absolutePath()))
        return Status::failure(QStringLiteral("cannot create folder for ") + path);
    if (!_durable) {
        const QString part = full + QStringLiteral(".part");
        QFile file(part);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size() || !file.flush()) {
            file.remove();
            return Status::failure(file.errorString() + QStringLiteral(": ") + path);
        }
        file.close();
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(full).constData())) {
            QFile::remove(part);
            return Status::failure(QStringLiteral("cannot replace ") + path);
        }
        return Status::success();
    }
    // QSaveFile writes a temporary file beside the target and renames it over the target.
    QSaveFile file(full);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(file.errorString() + QStringLiteral(": ") + path);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return Status::failure(file.errorString() + QStringLiteral(": ") + path);
    return Status::success();
}

Status Files::writeText(const QString& path, const QString& text) {
    return writeBytes(path, text.toUtf8());
}

Status Files::writeAll(const QList<QPair<QString, QByteArray>>& files) {
    QList<FileSet::Entry> entries;
    entries.reserve(files.size());
    for (const auto& [path, bytes] : files) {
        const QString full = absolutePath(path);
        if (full.isEmpty() || full == _root)
            return Status::failure(QStringLiteral("path outside storage: ") + path);
        entries.append({full, bytes});
    }
    return FileSet::write(entries, _durable);
}

bool Files::exists(const QString& path) const {
    const QString full = absolutePath(path);
    return !full.isEmpty() && QFileInfo::exists(full);
}

bool Files::isFolder(const QString& path) const {
    const QString full = absolutePath(path);
    return !full.isEmpty() && QFileInfo(full).isDir();
}

Status Files::remove(const QString& path) {
    const QString full = absolutePath(path);
    if (full.isEmpty() || full == _root)
        return Status::failure(QStringLiteral("cannot remove: ") + path);
    QFileInfo info(full);
    if (!info.exists() && !info.isSymLink())
        return Status::success();
    const bool removed =
        info.isDir() && !info.isSymLink() ? QDir(full).removeRecursively() : QFile::remove(full);
    return removed ? Status::success() : Status::failure(QStringLiteral("cannot remove: ") + path);
}

Status Files::makeDirs(const QString& path) {
    const QString full = absolutePath(path);
    if (full.isEmpty())
        return Status::failure(QStringLiteral("path outside storage: ") + path);
    return QDir().mkpath(full) ? Status::success()
                               : Status::failure(QStringLiteral("cannot create folder: ") + path);
}

QStringList Files::list(const QString& path) const {
    const QString full = absolutePath(path);
    if (full.isEmpty())
        return {};
    return QDir(full).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

Result<QString> Files::createTempFile() {
    const QString name = QLatin1String(platform_config::kTempFolder) + QLatin1Char('/') +
                         QUuid::createUuid().toString(QUuid::WithoutBraces) +
                         QStringLiteral(".tmp");
    Status status = writeBytes(name, QByteArray());
    if (!status)
        return Result<QString>::failure(status.error());
    return Result<QString>::success(name);
}

namespace {
// Runs done(value) unless a given context has gone.
template <class T> std::function<void(T)> guarded(std::function<void(T)> done, QObject* context) {
    if (!done)
        return [](T) {};
    if (!context)
        return done;
    return [done = std::move(done), ctx = QPointer<QObject>(context)](T value) {
        if (ctx)
            done(std::move(value));
    };
}
} // namespace

void Files::readBytesAsync(const QString& path, std::function<void(Result<QByteArray>)> done,
                           QObject* context) {
    auto cb = guarded(std::move(done), context);
    enqueue({path, false, 0, [this, path, cb] { cb(readBytes(path)); }});
}

void Files::readTextAsync(const QString& path, std::function<void(Result<QString>)> done,
                          QObject* context) {
    auto cb = guarded(std::move(done), context);
    enqueue({path, false, 0, [this, path, cb] { cb(readText(path)); }});
}

void Files::writeBytesAsync(const QString& path, const QByteArray& bytes,
                            std::function<void(Status)> done, QObject* context) {
    auto cb = guarded(std::move(done), context);
    const std::uint64_t seq = ++_seq;
    enqueue({path, true, seq, [this, path, bytes, cb, seq] {
                 // A later write of the same file is queued behind: it wins, skip this one,
                 // unless a read of the file comes first and must see this write.
                 const QString full = absolutePath(path);
                 for (const Job& job : _queue) {
                     if (absolutePath(job.path) != full)
                         continue;
                     if (!job.write)
                         break;
                     if (job.seq > seq) {
                         cb(Status::success());
                         return;
                     }
                 }
                 cb(writeBytes(path, bytes));
             }});
}

void Files::writeTextAsync(const QString& path, const QString& text,
                           std::function<void(Status)> done, QObject* context) {
    writeBytesAsync(path, text.toUtf8(), std::move(done), context);
}

void Files::enqueue(Job job) {
    _queue.push_back(std::move(job));
    if (!_scheduled) {
        _scheduled = true;
        _clock.callLater([this, alive = std::weak_ptr<bool>(_alive)] {
            if (alive.lock())
                runNext();
        });
    }
}

void Files::flush() {
    // A job may queue another (a completion that writes again): run until none is left.
    while (!_queue.empty()) {
        Job job = std::move(_queue.front());
        _queue.pop_front();
        job.run();
    }
}

// One job per event, so other events (timers, answers) interleave as with real async I/O.
void Files::runNext() {
    _scheduled = false;
    if (_queue.empty())
        return;
    Job job = std::move(_queue.front());
    _queue.pop_front();
    if (!_queue.empty()) {
        _scheduled = true;
        _clock.callLater([this, alive = std::weak_ptr<bool>(_alive)] {
            if (alive.lock())
                runNext();
        });
    }
    job.run();
}

} // namespace velmora
