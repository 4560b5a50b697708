#include <QApplication>

#include <gtest/gtest.h>

// main() of the GoogleTest executables: a QApplication on the offscreen platform (unless the
// environment names another), then every test.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
