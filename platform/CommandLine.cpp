#include "platform/CommandLine.h"

#include <QStandardPaths>

namespace velmora {

CommandLine CommandLine::parse(const QStringList& arguments) {
    CommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--storage") && i + 1 < arguments.size())
            line.storage = arguments[++i];
        else if (arg.startsWith(QLatin1String("--storage=")))
            line.storage = arg.mid(10);
        else
            line.rest.append(arg);
    }
    return line;
}

QString CommandLine::option(const QString& name) const {
    const QString flag = QStringLiteral("--") + name;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == flag && i + 1 < rest.size())
            return rest[i + 1];
        if (rest[i].startsWith(flag + QLatin1Char('=')))
            return rest[i].mid(flag.size() + 1);
    }
    return QString();
}

bool CommandLine::hasFlag(const QString& name) const {
    const QString flag = QStringLiteral("--") + name;
    for (const QString& arg : rest) {
        if (arg == flag || arg.startsWith(flag + QLatin1Char('=')))
            return true;
    }
    return false;
}

QString CommandLine::storageRoot() const {
    if (!storage.isEmpty())
        return storage;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace velmora
