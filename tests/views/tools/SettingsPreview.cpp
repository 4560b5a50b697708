// Pictures of the main screen with the settings panel open, for looking at (not a test):
// settings_preview OUTDIR writes settings_WxH.png at 1280x800, 1000x600 and 1920x1080, each
// at the magnification a screen of that size gets, and option_NAME.png of each option alone at
// full opacity on a transparent ground.
#include "ToolsFixture.h"
#include "assets/panels/Settings.h"
#include "assets/panels/SettingsOption.h"
#include "model/ScreenTunables.h"
#include "view/panels/SettingsPanel.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

namespace velmora::testing {
namespace {

class Preview : public ToolsFixture {
public:
    void TestBody() override {}

    void shoot(int width, int height, const QString& dir) {
        AppSettings::magnificationFactor = screen_tunables::magnificationFor(width, height);
        stage->setSize(width, height);
        addMainScreen();
        stage->addChild(new SettingsPanel);
        AppSettings::settingsButton = true;
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        stage->scene()->render(&painter, QRectF(), QRectF(0, 0, width, height));
        painter.end();
        image.save(QStringLiteral("%1/settings_%2x%3.png").arg(dir).arg(width).arg(height));
    }
    void shootOptions(const QString& dir) {
        Settings art;
        for (const SettingsPanel::Group& group : SettingsPanel::groups()) {
            for (const QString& name : group.options) {
                SettingsOption* option = art.option(name);
                const QRectF r = option->boundingRect();
                QImage image(int(r.width()), int(r.height()), QImage::Format_ARGB32);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
                option->paint(&painter, nullptr, nullptr);
                painter.end();
                image.save(QStringLiteral("%1/option_%2.png").arg(dir, name));
            }
        }
    }
};

} // namespace
} // namespace velmora::testing

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    for (const QSize size : {QSize(1280, 800), QSize(1000, 600), QSize(1920, 1080)}) {
        velmora::testing::Preview preview;
        preview.shoot(size.width(), size.height(), dir);
    }
    velmora::testing::Preview().shootOptions(dir);
    return 0;
}
