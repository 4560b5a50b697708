#pragma once

#include "platform/Clock.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

namespace velmora {

// Files under the application storage directory. Paths are relative to the root ("/"
// separated); a path that leads outside the root is refused. Texts are UTF-8. Every write
// replaces the file atomically (temporary file, then rename) and creates missing folders.
// Asynchronous operations run in order, each as a later event on the clock; when several
// writes of one file are pending, the last one wins (superseded ones are skipped and report
// success). Completions are dropped when their context has been destroyed.
class Files {
public:
    Files(QString root, Clock& clock);

    const QString& root() const { return _root; }
    // A throwaway root (a run of the tool) need not survive a power cut: its writes still
    // replace files atomically but skip the flush to the disk.
    void setDurable(bool durable) { _durable = durable; }
    // Absolute path of a relative one, or an empty text when it leads outside the root.
    QString absolutePath(const QString& path) const;

    Result<QByteArray> readBytes(const QString& path) const;
    // Reads a file anywhere by its absolute path as readBytes reads one: only a regular file (a
    // link is followed), never more than limit bytes. The error is a short phrase without the
    // path ("not a regular file", "file too large" or the system's reason).
    static Result<QByteArray> readFileAt(const QString& fullPath, qint64 limit);
    Result<QString> readText(const QString& path) const;
    Status writeBytes(const QString& path, const QByteArray& bytes);
    Status writeText(const QString& path, const QString& text);
    // Writes the files as one set (FileSet): afterwards all of them are on disk, or, on a
    // failure, none has changed.
    Status writeAll(const QList<QPair<QString, QByteArray>>& files);
    bool exists(const QString& path) const;
    bool isFolder(const QString& path) const;
    // Removes a file or a whole folder; a missing path is a success.
    Status remove(const QString& path);
    Status makeDirs(const QString& path);
    // Names of a folder's entries, sorted.
    QStringList list(const QString& path) const;

    // A new empty file in the temporary folder; returns its relative path.
    Result<QString> createTempFile();

    void readBytesAsync(const QString& path, std::function<void(Result<QByteArray>)> done,
                        QObject* context = nullptr);
    void readTextAsync(const QString& path, std::function<void(Result<QString>)> done,
                       QObject* context = nullptr);
    void writeBytesAsync(const QString& path, const QByteArray& bytes,
                         std::function<void(Status)> done = {}, QObject* context = nullptr);
    void writeTextAsync(const QString& path, const QString& text,
                        std::function<void(Status)> done = {}, QObject* context = nullptr);
    // Asynchronous operations not yet run.
    std::size_t pendingCount() const { return _queue.size(); }
    // Runs every asynchronous operation not yet run, in order, now: before the app exits, so
    // that every accepted change is on disk.
    void flush();

private:
    struct Job {
        QString path;
        bool write = false;
        std::uint64_t seq = 0;
        std::function<void()> run;
    };
    void enqueue(Job job);
    void runNext();

    QString _root;
    Clock& _clock;
    std::deque<Job> _queue;
    std::uint64_t _seq = 0;
    bool _durable = true;
    bool _scheduled = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true); // guards queued callbacks
};

} // namespace velmora
