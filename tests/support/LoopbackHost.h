#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace velmora::testing {

// velmora-host on a free loopback port with a temporary data folder and the given content
// folder (and any further options); its access log (stderr) is kept.
class LoopbackHost {
public:
    LoopbackHost(const QString& program, const QString& sourceDir, const QStringList& extra = {}) {
        _process.setWorkingDirectory(sourceDir);
        _process.start(program, QStringList{"--port", "0", "--data", _data.path(), "--content",
                                            sourceDir + "/content"} +
                                    extra);
        if (!_process.waitForStarted(5000))
            return;
        while (!_process.canReadLine() && _process.waitForReadyRead(5000)) {
        }
        _port = _process.readLine().trimmed().toInt();
    }
    ~LoopbackHost() {
        _process.terminate();
        if (!_process.waitForFinished(5000))
            _process.kill();
    }
    int port() const { return _port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(_port); }
    // The request targets of the access log so far whose path begins with path.
    QStringList requests(const QString& path) {
        _log += QString::fromUtf8(_process.readAllStandardError());
        QStringList targets;
        for (const QString& line : _log.split('\n', Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(' ');
            if (parts.size() >= 4 && parts[2].startsWith(path))
                targets.append(parts[2]);
        }
        return targets;
    }

private:
    QTemporaryDir _data;
    QProcess _process;
    QString _log;
    int _port = 0;
};

} // namespace velmora::testing
