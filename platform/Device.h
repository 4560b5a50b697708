#pragma once

#include <QSize>
#include <QString>

namespace velmora {

// Facts about the device and the application, and the few actions on the system.
class Device {
public:
    virtual ~Device() = default;
    // The application descriptor's version number, e.g. "1.0.0".
    virtual QString versionNumber() const = 0;
    // Manufacturer text: contains "iOS" on iOS devices and "Android" on Android ones.
    virtual QString manufacturer() const = 0;
    // Operating system description.
    virtual QString os() const = 0;
    // Screen resolution in pixels.
    virtual QSize screenResolution() const = 0;
    // Opens a web page or a mailto: link in the system's handler.
    virtual void openUrl(const QString& url) = 0;
    // Closes the application window (which ends the app).
    virtual void closeWindow() = 0;
};

} // namespace velmora
