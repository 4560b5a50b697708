#include "platform/display/QtDevice.h"
#include "platform/display/Stage.h"
#include "platform/display/StageView.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velmora;

TEST(QtDevice, FactsComeFromTheBuildAndTheSystem) {
    QtDevice device;
    EXPECT_EQ(device.versionNumber(), QStringLiteral(VELMORA_TEST_PROJECT_VERSION));
    EXPECT_FALSE(device.manufacturer().contains("iOS"));
    EXPECT_FALSE(device.manufacturer().contains("Android"));
    EXPECT_FALSE(device.os().isEmpty());
    EXPECT_FALSE(device.screenResolution().isEmpty());
}

TEST(QtDevice, ClosingTheOnlyWindowEndsTheApp) {
    QtDevice device;
    device.closeWindow(); // no window yet: nothing happens
    Stage stage;
    StageView view(stage);
    device.setWindow(&view);
    view.show();
    QApplication::processEvents();
    ASSERT_TRUE(view.isVisible());
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTimer::singleShot(0, [&] { device.closeWindow(); });
    bool timedOut = false;
    QTimer::singleShot(5000, [&] {
        timedOut = true;
        QApplication::quit();
    });
    EXPECT_EQ(QApplication::exec(), 0); // returns because the last window closed
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(lastClosed.count(), 1);
}
