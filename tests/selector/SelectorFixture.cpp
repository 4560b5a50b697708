/*
 * Builds a stage with a loaded content store for selector tests and turns pointer actions into
 * scene mouse events. The constructor resets shared state, writes both content files, lets the
 * store load them on the virtual clock and only then starts recording. Tests push events in with
 * send and read the outcome from sent and sentData, whose indexes match.
 */
#include "SelectorFixture.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>

namespace velmora::testing {

namespace {
// lessonXml("a", 3) gives routine ids a_0, a_1 and a_2; a count of 0 gives a lesson without
// routines.
QString lessonXml(const QString& id, int routines) {
    QString xml = QStringLiteral("<lesson id=\"%1\" name=\"Lesson %1\">").arg(id);
    for (int i = 0; i < routines; ++i)
        xml += QStringLiteral("<routine id=\"%1_%2\" name=\"Routine %2\" file=\"r/%1_%2.xml\" "
                              "bpm=\"120\" runtime=\"20\"/>")
                   .arg(id)
                   .arg(i);
    return xml + QStringLiteral("</lesson>");
}

void mouse(Stage& stage, QEvent::Type type, QPointF at) {
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(at);
    event.setScreenPos(at.toPoint());
    // As in Qt's own events, a move names no button but keeps the left one held, while a release
    // names the left button and no longer holds it.
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    QApplication::sendEvent(stage.scene(), &event);
}
} // namespace

SelectorFixture::SelectorFixture() {
    AppSettings::reset();
    RoutineState::reset();
    DataController::destroyInstance();
    Files& files = *platform.files;
    EXPECT_TRUE(files.writeText(QStringLiteral("data/content.xml"),
                                QStringLiteral("<?xml version=\"1.0\"?>\n<content>") +
                                    lessonXml("a", 3) + lessonXml("b", 1) + lessonXml("c", 2) +
                                    QStringLiteral("</content>")));
    EXPECT_TRUE(files.writeText(
        QStringLiteral("data/custom.xml"),
        QStringLiteral("<?xml version=\"1.0\"?>\n<content><routines/><lessons/></content>")));
    stage = std::make_unique<Stage>();
    stage->setSize(1280, 800);
    bool loaded = false;
    stage->addEventListener(this, AppEvent::CONTENT_LOADED,
                            [&loaded](const Event&) { loaded = true; });
    store().init(stage.get());
    advance(1s);
    EXPECT_TRUE(loaded);
    // The listener above refers to the local variable loaded, so it must be gone before the
    // constructor returns; removing it here also spares the recording listeners, which are added
    // next under the same owner.
    stage->removeEventListeners(this);
    RoutineState::bpm = 120;
    RoutineState::origBpm = 120;
    for (const QString& type : {AppEvent::LESSON, AppEvent::PLAY, AppEvent::STOP}) {
        stage->addEventListener(this, type, [this](const Event& event) {
            sent.append(event.type());
            sentData.append(static_cast<const AppEvent&>(event).data());
        });
    }
}

SelectorFixture::~SelectorFixture() {
    stage.reset();
    DataController::destroyInstance();
    AppSettings::reset();
    RoutineState::reset();
}

void SelectorFixture::send(const QString& type, EventData data) {
    stage->dispatchEvent(AppEvent(type, std::move(data)));
}

void SelectorFixture::clearSent() {
    // Both lists are emptied together so that an index still pairs a type with its data.
    sent.clear();
    sentData.clear();
}

void SelectorFixture::press(QPointF at) {
    mouse(*stage, QEvent::GraphicsSceneMousePress, at);
}

void SelectorFixture::move(QPointF at) {
    mouse(*stage, QEvent::GraphicsSceneMouseMove, at);
}

void SelectorFixture::release(QPointF at) {
    mouse(*stage, QEvent::GraphicsSceneMouseRelease, at);
}

void SelectorFixture::click(QPointF at) {
    press(at);
    release(at);
}

QPointF SelectorFixture::centreOf(const QGraphicsItem* item) {
    return item->sceneBoundingRect().center();
}

} // namespace velmora::testing
