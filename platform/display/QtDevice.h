#pragma once

#include "platform/Device.h"

#include <QPointer>
#include <QWidget>

namespace velmora {

// Device facts from Qt (QSysInfo, the primary screen), URLs through QDesktopServices.
class QtDevice : public Device {
public:
    QString versionNumber() const override;
    QString manufacturer() const override;
    QString os() const override;
    QSize screenResolution() const override;
    void openUrl(const QString& url) override;
    void closeWindow() override;

    // The window closeWindow() closes.
    void setWindow(QWidget* window) { _window = window; }

private:
    QPointer<QWidget> _window;
};

} // namespace velmora
