#include "view/StartupPanel.h"

#include "assets/ArtButton.h"
#include "assets/ArtText.h"
#include "assets/StartupArtwork.h"
#include "assets/ViolinStartupArt.h"
#include "controller/DataController.h"
#include "controller/GeneralConfig.h"
#include "controller/HostAddress.h"
#include "events/AppEvent.h"
#include "model/AppSettings.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "util/Xor.h"
#include "view/ServerLinkTunables.h"

#include <QDateTime>

#include <cmath>

namespace velmora {

StartupPanel::StartupPanel() {
    setName(QStringLiteral("startupPanel"));
    _art = StartupArtwork::create(AppSettings::softwareVariant);
    _art->gotoAndStop(2);
    _art->setScaleX(AppSettings::magnificationFactor);
    _art->setScaleY(AppSettings::magnificationFactor);
    _art->closeBtn()->setOnClick([] { Platform::device().closeWindow(); });
    addChild(_art);
    fetchGeneralConfig();
}

StartupPanel::~StartupPanel() {
    if (_retry && Platform::installed())
        Platform::clock().cancel(_retry);
}

QString StartupPanel::message() const {
    return _art->message()->text();
}

QString StartupPanel::configUrl() {
    return AppSettings::protocol + AppSettings::systemUrl +
           QStringLiteral("/variant_system_v2/software_configure_general.php?") +
           QStringLiteral("&software_variant=") + Http::urlEncode(AppSettings::softwareVariant);
}

void StartupPanel::onAddedToStage() {
    Stage* s = stage();
    s->addEventListener(this, Stage::RESIZE, [this](const Event&) { centre(); });
    s->addEventListener(this, DataController::CONTENT_FAILED, [this](const Event& event) {
        if (auto* e = dynamic_cast<const AppEvent*>(&event))
            setMessage(e->data().toString());
    });
    centre();
    if (_readyPending) {
        _readyPending = false;
        s->dispatchEvent(AppEvent(AppEvent::CONFIG_READY));
    }
}

void StartupPanel::onRemovedFromStage() {
    stage()->removeEventListeners(this);
}

void StartupPanel::centre() {
    Stage* s = stage();
    if (!s)
        return;
    _art->setPos(std::round((s->stageWidth() - _art->width()) / 2),
                 std::round((s->stageHeight() - _art->height()) / 2));
}

void StartupPanel::fetchGeneralConfig() {
    _retry = 0;
    ++_configAttempts;
    Platform::http().get(
        configUrl(), [this](const HttpResult& result) { onGeneralConfigAnswer(result); }, this);
}

void StartupPanel::onGeneralConfigAnswer(const HttpResult& result) {
    if (!result.ok || !applyGeneralConfig(result.text(), false))
        onGeneralConfigError();
}

void StartupPanel::onGeneralConfigError() {
    if (_configAttempts < server_link::kConfigAttemptsBeforeBackup) {
        _retry = Platform::clock().singleShot(
            server_link::kConfigRetryDelay, [this] { fetchGeneralConfig(); }, this);
    } else if (_configAttempts == server_link::kConfigAttemptsBeforeBackup) {
        switchHost(QString());
        fetchGeneralConfig();
    } else {
        applyCache();
    }
}

void StartupPanel::applyCache() {
    Files& files = Platform::files();
    if (files.exists(CACHE_FILE)) {
        const Result<QString> cached = files.readText(CACHE_FILE);
        if (cached && applyGeneralConfig(Xor::decryptData(cached.value()), true))
            return;
    }
    setMessage(MESSAGE_OFFLINE);
}

void StartupPanel::switchHost(const QString& host) {
    AppSettings::systemUrl = AppSettings::systemUrlBackup;
    AppSettings::websiteUrl = AppSettings::websiteUrlBackup;
    // A host that is not a plain host name (it could bring a path or a scheme) counts as none.
    if (!host.isEmpty() && HostAddress::isValid(host)) {
        AppSettings::systemUrl = host;
        AppSettings::websiteUrl = host;
    }
}

bool StartupPanel::applyGeneralConfig(const QString& text, bool fromCache) {
    const Result<GeneralConfig> parsed = GeneralConfig::parse(text);
    if (!parsed)
        return false; // never cached, counts as a failed attempt
    const GeneralConfig& config = parsed.value();
    if (!fromCache) {
        // A failed cache write is not fatal: the run goes on with the answer.
        Platform::files().writeText(CACHE_FILE, Xor::encryptData(text));
        if (!config.isAlive()) {
            if (_redirects >= server_link::kMaxServiceRedirects)
                return false;
            ++_redirects;
            AppSettings::serverStatus = config.serverStatus;
            switchHost(config.newUrl());
            fetchGeneralConfig();
            return true;
        }
    }
    config.applyToSettings();
    recordUsage();
    setMessage(MESSAGE_UPDATING);
    if (_ready)
        return true;
    _ready = true;
    if (Stage* s = stage())
        s->dispatchEvent(AppEvent(AppEvent::CONFIG_READY));
    else
        _readyPending = true;
    return true;
}

void StartupPanel::recordUsage() {
    Files& files = Platform::files();
    if (files.exists(USAGE_RECORD)) {
        AppSettings::usageState = QStringLiteral("existing");
        return;
    }
    AppSettings::usageState = QStringLiteral("new");
    files.writeText(USAGE_RECORD,
                    QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QLatin1Char('\n'));
}

void StartupPanel::setMessage(const QString& text) {
    _art->message()->setText(text);
}

} // namespace velmora
