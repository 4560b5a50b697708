// Pictures of the main screen with the Practice panel's Listen Back view open, for looking at
// (not a test): practice_preview OUTDIR writes practice_WxH_Nt.png at 1280x800 and 1000x600,
// each at the magnification a screen of that size gets, with N earlier takes kept (0, 3, 7)
// and "Wait for me" on.
#include "ToolsFixture.h"
#include "events/AppEvent.h"
#include "listening/Assessment.h"
#include "model/ScreenTunables.h"
#include "practice/TakeStore.h"
#include "practice/WaitMode.h"
#include "view/panels/PracticePanel.h"
#include "view/screen/MainScreen.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <vector>

namespace velmora::testing {
namespace {

class Preview : public ToolsFixture {
public:
    void TestBody() override {}

    void shoot(int width, int height, int takes, const QString& dir) {
        AppSettings::magnificationFactor = screen_tunables::magnificationFor(width, height);
        stage->setSize(width, height);
        addMainScreen();
        WaitMode wait(*player, &platform.microphone);
        wait.attach(*stage);
        listening::Assessment assessment;
        assessment.summary = {29, 28, 27, 26, 12.0, 35.0};
        const std::vector<float> samples(4410, 0.0f);
        TakeStore store(Platform::files());
        for (int i = 0; i < takes; ++i) {
            assessment.summary.played = 20 + i;
            store.keep("v0101", samples, 44100, assessment,
                       QDateTime(QDate(2026, 12, 31), QTime(9, i)));
        }
        auto* panel = new PracticePanel({&synth, player.get(), screen->scoreView(), &wait});
        stage->addChild(panel);
        AppSettings::practiceButton = true;
        send(AppEvent::WAIT_FOR_ME, true);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        stage->scene()->render(&painter, QRectF(), QRectF(0, 0, width, height));
        painter.end();
        image.save(
            QStringLiteral("%1/practice_%2x%3_%4t.png").arg(dir).arg(width).arg(height).arg(takes));
        panel->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace
} // namespace velmora::testing

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    for (const QSize size : {QSize(1280, 800), QSize(1000, 600)}) {
        for (const int takes : {0, 3, 7}) {
            velmora::testing::Preview preview;
            preview.shoot(size.width(), size.height(), takes, dir);
        }
    }
    return 0;
}
