#pragma once

#include "platform/Device.h"

#include <QStringList>

namespace velmora {

// A device without a window or a desktop (the tool, tests): settable facts; what it was asked
// to open or close is recorded, nothing is opened.
class HeadlessDevice : public Device {
public:
    QString versionNumber() const override { return version; }
    QString manufacturer() const override { return manufacturerText; }
    QString os() const override { return osText; }
    QSize screenResolution() const override { return screen; }
    void openUrl(const QString& url) override { openedUrls.append(url); }
    void closeWindow() override { ++closeCount; }

    QString version = QStringLiteral("1.0.0");
    QString manufacturerText = QStringLiteral("Test Linux");
    QString osText = QStringLiteral("Test OS 1");
    QSize screen{1280, 800};
    QStringList openedUrls;
    int closeCount = 0;
};

} // namespace velmora
