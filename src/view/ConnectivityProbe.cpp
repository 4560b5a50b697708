#include "view/ConnectivityProbe.h"

#include "config/BuildConfig.h"
#include "events/AppEvent.h"
#include "model/AppSettings.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "view/ServerLinkTunables.h"

namespace velmora {

ConnectivityProbe::ConnectivityProbe() {
    setName(QStringLiteral("connectivityProbe"));
}

ConnectivityProbe::~ConnectivityProbe() {
    if (_timeout && Platform::installed())
        Platform::clock().cancel(_timeout);
}

QString ConnectivityProbe::securePrefix() {
    return QStringLiteral("https://") + QStringLiteral(VELMORA_HOST_LABEL);
}

QString ConnectivityProbe::plainPrefix() {
    return QStringLiteral("http://") + QStringLiteral(VELMORA_HOST_LABEL);
}

void ConnectivityProbe::onAddedToStage() {
    if (_started)
        return;
    _started = true;
    const QString url =
        securePrefix() + AppSettings::systemUrl + QStringLiteral("/variant_system_v2/isalive.php");
    _timeout = Platform::clock().singleShot(
        server_link::kProbeTimeout, [this] { finish(plainPrefix()); }, this);
    Platform::http().get(
        url,
        [this](const HttpResult& result) {
            // Only the exact body "true" proves the secure scheme.
            finish(result.ok && result.body == "true" ? securePrefix() : plainPrefix());
        },
        this);
}

void ConnectivityProbe::finish(const QString& protocol) {
    if (_done)
        return;
    _done = true;
    Platform::clock().cancel(_timeout);
    _timeout = 0;
    AppSettings::protocol = protocol;
    if (Stage* s = stage())
        s->dispatchEvent(AppEvent(AppEvent::PROTOCOL));
}

} // namespace velmora
