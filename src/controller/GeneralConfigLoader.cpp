#include "controller/GeneralConfigLoader.h"

#include "controller/GeneralConfig.h"
#include "controller/HostApi.h"
#include "controller/ServerLinkTunables.h"
#include "model/AppSettings.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "util/Xor.h"

#include <QDateTime>

namespace velmora {

GeneralConfigLoader::GeneralConfigLoader(std::function<void()> onReady,
                                         std::function<void()> onOffline, QObject* parent)
    : QObject(parent), _onReady(std::move(onReady)), _onOffline(std::move(onOffline)) {}

GeneralConfigLoader::~GeneralConfigLoader() {
    if (_retry && Platform::installed())
        Platform::clock().cancel(_retry);
}

void GeneralConfigLoader::start() {
    fetchGeneralConfig();
}

void GeneralConfigLoader::fetchGeneralConfig() {
    _retry = 0;
    ++_configAttempts;
    HostApi::get(
        HostApi::generalConfigUrl(),
        [this](const HttpResult& result) { onGeneralConfigAnswer(result); }, this);
}

void GeneralConfigLoader::onGeneralConfigAnswer(const HttpResult& result) {
    if (!result.ok || !applyGeneralConfig(result.text(), false))
        onGeneralConfigError();
}

void GeneralConfigLoader::onGeneralConfigError() {
    if (_configAttempts < server_link::kConfigAttemptsBeforeBackup) {
        _retry = Platform::clock().singleShot(
            server_link::kConfigRetryDelay, [this] { fetchGeneralConfig(); }, this);
    } else if (_configAttempts == server_link::kConfigAttemptsBeforeBackup) {
        HostApi::switchHost(QString());
        fetchGeneralConfig();
    } else {
        applyCache();
    }
}

void GeneralConfigLoader::applyCache() {
    Files& files = Platform::files();
    if (files.exists(CACHE_FILE)) {
        const Result<QString> cached = files.readText(CACHE_FILE);
        if (cached && applyGeneralConfig(Xor::decryptData(cached.value()), true))
            return;
    }
    if (_onOffline)
        _onOffline();
}

bool GeneralConfigLoader::applyGeneralConfig(const QString& text, bool fromCache) {
    const Result<GeneralConfig> parsed = GeneralConfig::parse(text);
    if (!parsed)
        return false; // never cached, counts as a failed attempt
    const GeneralConfig& config = parsed.value();
    if (!fromCache) {
        if (!config.isAlive()) {
            if (_redirects >= server_link::kMaxServiceRedirects)
                return false;
            ++_redirects;
            AppSettings::serverStatus = config.serverStatus;
            HostApi::switchHost(config.newUrl());
            fetchGeneralConfig();
            return true;
        }
        // Only a configuration that is applied replaces the cache, so an out-of-service
        // answer never takes the place of the last good one. A failed write is not fatal.
        Platform::files().writeText(CACHE_FILE, Xor::encryptData(text));
    }
    config.applyToSettings();
    recordUsage();
    if (_onReady)
        _onReady();
    return true;
}

void GeneralConfigLoader::recordUsage() {
    Files& files = Platform::files();
    if (files.exists(USAGE_RECORD)) {
        AppSettings::usageState = QStringLiteral("existing");
        return;
    }
    AppSettings::usageState = QStringLiteral("new");
    files.writeText(USAGE_RECORD,
                    QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QLatin1Char('\n'));
}

} // namespace velmora
