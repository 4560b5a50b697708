#include "StartupOptions.h"

#include "config/BuildConfig.h"
#include "controller/HostAddress.h"
#include "model/AppSettings.h"

#include <QRegularExpression>

namespace velmora {

bool StartupOptions::isHostAndPort(const QString& text) {
    return HostAddress::isValid(text);
}

Result<StartupOptions> StartupOptions::parse(const CommandLine& line) {
    StartupOptions options;
    for (const char* name : {"system-host", "backup-host"}) {
        const QString flag = QString::fromLatin1(name);
        if (!line.hasFlag(flag))
            continue;
        const QString value = line.option(flag);
        if (!isHostAndPort(value))
            return Result<StartupOptions>::failure(
                QStringLiteral("--%1 needs HOST[:PORT], not \"%2\"").arg(flag, value));
        (flag == QLatin1String("system-host") ? options.systemHost : options.backupHost) = value;
    }
    if (line.hasFlag(QStringLiteral("screenshot"))) {
        options.screenshot = line.option(QStringLiteral("screenshot"));
        if (options.screenshot.isEmpty())
            return Result<StartupOptions>::failure(QStringLiteral("--screenshot needs a FILE"));
    }
    if (line.hasFlag(QStringLiteral("import"))) {
        options.importScore = line.option(QStringLiteral("import"));
        if (options.importScore.isEmpty())
            return Result<StartupOptions>::failure(QStringLiteral("--import needs a FILE"));
    }
    if (line.hasFlag(QStringLiteral("after-ms"))) {
        bool ok = false;
        options.afterMs = line.option(QStringLiteral("after-ms")).toInt(&ok);
        if (!ok || options.afterMs < 0)
            return Result<StartupOptions>::failure(
                QStringLiteral("--after-ms needs a whole number of milliseconds"));
    }
    if (line.hasFlag(QStringLiteral("size"))) {
        static const QRegularExpression form(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
        const QRegularExpressionMatch match = form.match(line.option(QStringLiteral("size")));
        const int width = match.captured(1).toInt();
        const int height = match.captured(2).toInt();
        if (!match.hasMatch() || width < 1 || height < 1)
            return Result<StartupOptions>::failure(
                QStringLiteral("--size needs WxH, e.g. 1280x800"));
        options.size = QSize(width, height);
    }
    return Result<StartupOptions>::success(options);
}

void StartupOptions::applyHosts() const {
    const bool websiteFollowsSystem =
        QLatin1String(VELMORA_WEBSITE_HOST) == QLatin1String(VELMORA_SYSTEM_HOST);
    if (!systemHost.isEmpty()) {
        AppSettings::systemUrl = systemHost;
        if (websiteFollowsSystem)
            AppSettings::websiteUrl = systemHost;
    }
    if (!backupHost.isEmpty()) {
        AppSettings::systemUrlBackup = backupHost;
        AppSettings::websiteUrlBackup = backupHost;
    }
}

} // namespace velmora
