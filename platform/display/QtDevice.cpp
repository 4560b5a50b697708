#include "platform/display/QtDevice.h"

#include "platform/Version.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <QUrl>

namespace velmora {

QString QtDevice::versionNumber() const {
    return QStringLiteral(VELMORA_VERSION_NUMBER);
}

QString QtDevice::manufacturer() const {
    const QString product = QSysInfo::productType();
    if (product == QLatin1String("ios"))
        return QStringLiteral("Apple iOS");
    if (product == QLatin1String("android"))
        return QStringLiteral("Android Linux");
    return QStringLiteral("Qt ") + QSysInfo::kernelType();
}

QString QtDevice::os() const {
    return QSysInfo::prettyProductName();
}

QSize QtDevice::screenResolution() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return screen->size() * screen->devicePixelRatio();
}

void QtDevice::openUrl(const QString& url) {
    QDesktopServices::openUrl(QUrl(url));
}

void QtDevice::closeWindow() {
    if (_window)
        _window->close();
}

} // namespace velmora
