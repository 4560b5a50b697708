#include "platform/FileSet.h"

#include "platform/PlatformTunables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velmora {

namespace {

struct Pending {
    QByteArray target;
    QByteArray temp;
    QByteArray backup; // a second link to the replaced file while the set is renamed
    int fd = -1;
    bool existed = false; // the target was there before
    bool renamed = false;
};

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString failure(const Pending& file, const char* what, int error) {
    return QStringLiteral("%1 %2: %3")
        .arg(QLatin1String(what), QFile::decodeName(file.target), reason(error));
}

// A hidden name beside the target, unused so far.
QByteArray besideName(const QByteArray& target, const char* suffix) {
    const QFileInfo info(QFile::decodeName(target));
    const QString name =
        QStringLiteral("%1/.%2.%3%4")
            .arg(info.path(), info.fileName(), QUuid::createUuid().toString(QUuid::Id128).left(12),
                 QLatin1String(suffix));
    return QFile::encodeName(name);
}

int writeAll(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        at += n;
        left -= n;
    }
    return 0;
}

// fdatasync of every file from parallel threads; the first error seen, or 0.
int syncAll(const std::vector<Pending>& files) {
    const std::size_t threads = std::min(files.size(), platform_config::kFileSetSyncThreads);
    std::vector<int> errors(files.size(), 0);
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t) {
        workers.emplace_back([&files, &errors, t, threads] {
            for (std::size_t k = t; k < files.size(); k += threads) {
                if (::fdatasync(files[k].fd) != 0)
                    errors[k] = errno;
            }
        });
    }
    for (std::thread& w : workers)
        w.join();
    for (int e : errors) {
        if (e != 0)
            return e;
    }
    return 0;
}

int syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// Holds back the signals that end a process by request while the set is renamed, so that an
// interrupt cannot leave half of it.
class HeldSignals {
public:
    HeldSignals() {
        sigset_t held;
        sigemptyset(&held);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&held, s);
        pthread_sigmask(SIG_BLOCK, &held, &_before);
    }
    ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &_before, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t _before;
};

void closeAll(std::vector<Pending>& files) {
    for (Pending& f : files) {
        if (f.fd >= 0)
            ::close(f.fd);
        f.fd = -1;
    }
}

void removeTemps(std::vector<Pending>& files) {
    closeAll(files);
    for (const Pending& f : files) {
        if (!f.renamed && !f.temp.isEmpty())
            ::unlink(f.temp.constData());
    }
}

// Puts back what the renames so far replaced, newest first.
void undoRenames(std::vector<Pending>& files) {
    for (auto f = files.rbegin(); f != files.rend(); ++f) {
        if (!f->renamed)
            continue;
        if (!f->backup.isEmpty())
            ::rename(f->backup.constData(), f->target.constData());
        else if (!f->existed)
            ::unlink(f->target.constData());
        f->renamed = false;
        f->temp.clear();
    }
    for (const Pending& f : files) {
        if (!f.backup.isEmpty())
            ::unlink(f.backup.constData());
    }
}

} // namespace

Status FileSet::write(const QList<Entry>& entries, bool durable) {
    std::vector<Pending> files;
    files.reserve(std::size_t(entries.size()));
    QSet<QString> folders;
    for (const Entry& entry : entries) {
        const QString target = QDir::cleanPath(entry.path);
        const QString folder = QFileInfo(target).path();
        Pending file;
        file.target = QFile::encodeName(target);
        if (!folders.contains(folder)) {
            // A folder made here is synced into its parent too.
            for (QString missing = folder; !QFileInfo::exists(missing);) {
                const QString parent = QFileInfo(missing).path();
                if (parent == missing)
                    break;
                folders.insert(parent);
                missing = parent;
            }
            if (!QDir().mkpath(folder)) {
                removeTemps(files);
                return Status::failure(
                    QStringLiteral("cannot create the folder of %1").arg(target));
            }
        }
        folders.insert(folder);
        file.temp = besideName(file.target, ".part");
        file.fd = ::open(file.temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file.fd < 0) {
            const int error = errno;
            file.temp.clear();
            removeTemps(files);
            return Status::failure(failure(file, "cannot write", error));
        }
        files.push_back(file);
        // A replaced file keeps its permissions.
        struct stat old {};
        if (::stat(file.target.constData(), &old) == 0 && S_ISREG(old.st_mode))
            ::fchmod(file.fd, old.st_mode & 07777);
        if (const int error = writeAll(file.fd, entry.bytes); error != 0) {
            removeTemps(files);
            return Status::failure(failure(file, "cannot write", error));
        }
    }
    if (durable) {
        if (const int error = syncAll(files); error != 0) {
            removeTemps(files);
            return Status::failure(
                QStringLiteral("cannot flush the files to the disk: %1").arg(reason(error)));
        }
    }
    for (Pending& f : files) {
        const int fd = f.fd;
        f.fd = -1;
        if (::close(fd) != 0) {
            const int error = errno;
            removeTemps(files);
            return Status::failure(failure(f, "cannot write", error));
        }
    }
    {
        const HeldSignals held;
        for (Pending& f : files) {
            // A second name for the file replaced, to put it back should a later rename fail.
            struct stat old {};
            f.existed = ::lstat(f.target.constData(), &old) == 0;
            if (f.existed && !S_ISDIR(old.st_mode)) {
                f.backup = besideName(f.target, ".old");
                if (::link(f.target.constData(), f.backup.constData()) != 0)
                    f.backup.clear();
            }
            if (::rename(f.temp.constData(), f.target.constData()) != 0) {
                const int error = errno;
                const Pending failed = f;
                undoRenames(files);
                removeTemps(files);
                return Status::failure(failure(failed, "cannot replace", error));
            }
            f.renamed = true;
        }
        if (durable) {
            for (const QString& folder : folders) {
                if (const int error = syncFolder(QFile::encodeName(folder)); error != 0) {
                    for (const Pending& f : files) {
                        if (!f.backup.isEmpty())
                            ::unlink(f.backup.constData());
                    }
                    return Status::failure(
                        QStringLiteral("cannot flush the folder %1 to the disk: %2")
                            .arg(folder, reason(error)));
                }
            }
        }
        for (const Pending& f : files) {
            if (!f.backup.isEmpty())
                ::unlink(f.backup.constData());
        }
    }
    return Status::success();
}

} // namespace velmora
