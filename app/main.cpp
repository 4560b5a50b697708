#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/QtClock.h"
#include "platform/QtDevice.h"
#include "platform/QtHttp.h"
#include "platform/Stage.h"
#include "platform/StageView.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VelmoraViolin"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));

    // Options other than --storage (the host address, screenshots, ...) stay in line.rest.
    const velmora::CommandLine line = velmora::CommandLine::parse(app.arguments().mid(1));

    velmora::QtClock clock;
    velmora::QtHttp http;
    velmora::QtDevice device;
    velmora::Files files(line.storageRoot(), clock);
    files.makeDirs(QString());
    velmora::Platform::install({&clock, &http, &files, &device});

    int status = 0;
    {
        velmora::Stage stage;
        velmora::StageView view(stage);
        view.setWindowTitle(QStringLiteral("Velmora Violin"));
        device.setWindow(&view);
        view.show();
        status = app.exec();
    }
    velmora::Platform::uninstall();
    return status;
}
