// Renders the score view to a PNG, offscreen, for looking at the engraving:
//   score_render ROUTINE.xml OUT.png [WIDTH HEIGHT VIEW_HEIGHT ZOOM FINGERS EASY TEACHER
//                FRETLIMIT]
//   score_render --entries ENTRIES.xml OUT.png [...]   (an inline entry list, see EntryList)
// TEACHER 1: the teacher's fingering; FRETLIMIT: the routine's fret limit (its lesson entry's).
#include "EntryList.h"
#include "events/AppEvent.h"
#include "model/AppSettings.h"
#include "model/RoutineState.h"
#include "platform/display/Stage.h"
#include "platform/testing/ScopedPlatform.h"
#include "routine/RoutineProcessor.h"
#include "view/score/ScoreView.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace velmora;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool entriesMode = !args.isEmpty() && args.first() == QLatin1String("--entries");
    if (entriesMode)
        args.removeFirst();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: score_render [--entries] IN.xml OUT.png [W H VIEWH ZOOM]\n");
        return 2;
    }
    const int width = args.value(2, QStringLiteral("1280")).toInt();
    const int height = args.value(3, QStringLiteral("800")).toInt();
    const int viewHeight = args.value(4, QStringLiteral("300")).toInt();
    AppSettings::scoreZoom = args.value(5, QStringLiteral("0.9")).toDouble();
    AppSettings::softwareFingers = args.value(6) == QLatin1String("1");
    AppSettings::teacherFingering = args.value(8) == QLatin1String("1");
    AppSettings::magnificationFactor = width > 1400 && height > 1400 ? 1.8 : 1.0;

    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[0]));
        return 1;
    }
    const QByteArray xml = file.readAll();

    ScopedPlatform platform;
    std::unique_ptr<testing::EntryList> list;
    if (entriesMode) {
        list = std::make_unique<testing::EntryList>(xml.constData());
        RoutineState::scoreXML = list->entries();
        RoutineState::stringsNo = 4;
        RoutineState::stringOffset = 1;
        RoutineState::easy = args.value(7) == QLatin1String("1");
    } else {
        pugi::xml_document doc;
        doc.load_buffer(xml.constData(), size_t(xml.size()));
        RoutineOptions options;
        options.fretlimit = args.value(9);
        auto result = RoutineProcessor::process(doc, options, 80);
        if (!result) {
            std::fprintf(stderr, "cannot read the routine\n");
            return 1;
        }
        static ProcessedRoutine routine = result.value();
        RoutineState::scoreXML = routine.score.scoreXML;
        RoutineState::scoreDocument = routine.document;
        RoutineState::stringsNo = routine.score.stringsNo;
        RoutineState::stringOffset = routine.score.stringOffset;
        RoutineState::easy = routine.easy;
        RoutineState::fretNotes = routine.fretNotes;
    }

    Stage stage;
    stage.setSize(width, height);
    auto* view = stage.addChild(new ScoreView());
    stage.dispatchEvent(AppEvent(AppEvent::LESSON));
    view->drawBck(viewHeight);
    stage.dispatchEvent(AppEvent(AppEvent::ADD_TO_SCORE));
    platform.advance(std::chrono::milliseconds(10));

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    stage.scene()->render(&painter, QRectF(0, 0, width, height), QRectF(0, 0, width, height));
    painter.end();
    image.save(args[1]);
    return 0;
}
