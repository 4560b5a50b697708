#pragma once

#include "QtPrinters.h"
#include "controller/PlayerController.h"
#include "controller/PlayerControllerStore.h"
#include "controller/PlayerControllerSynth.h"
#include "events/AppEvent.h"
#include "model/AppSettings.h"
#include "model/RoutineState.h"
#include "platform/display/Stage.h"
#include "platform/testing/ScopedPlatform.h"

#include <QGraphicsItem>
#include <QStringList>

#include <gtest/gtest.h>
#include <memory>

namespace velmora {
class MainScreen;
}

namespace velmora::testing {

using namespace std::chrono_literals;

// The lesson of content_2.xml, after the pack's seven.
inline constexpr int kEasyLesson = 7;

// The sample pack in the content store, the real player on the stage with the shared
// synthesizer heard through a null output on the virtual clock (every 10 ms), the host's
// violin tunings, a lesson after the pack's (kEasyLesson) whose routine offers the easy
// fingering, and a record of the application events sent on the stage.
class ToolsFixture : public ::testing::Test {
protected:
    // With sound false the synthesizer renders nothing (for long runs of virtual time).
    explicit ToolsFixture(bool sound = true);
    ~ToolsFixture() override;

    // Adds the main screen (views and control bar) and waits for its first routine.
    MainScreen& addMainScreen();
    // Makes lesson/routine current and loads it without playing; false when nothing loaded.
    bool loadRoutine(int lesson, int routine);
    // Waits (virtual time) until the routine sent on LESSON has been read again.
    bool waitForRoutine();

    void send(const QString& type, EventData data = {});
    void advance(std::chrono::milliseconds ms) { platform.advance(ms); }
    int count(const QString& type) const { return int(sent.count(type)); }
    void clearSent() { sent.clear(); }
    // Requests sent so far whose URL contains the text.
    QStringList requestsWith(const QString& text) const;

    void press(QPointF at);
    void release(QPointF at);
    void click(QPointF at);
    void click(const QGraphicsItem* item) { click(centreOf(item)); }
    static QPointF centreOf(const QGraphicsItem* item);
    void key(int key, const QString& text = QString(),
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Gives the field the focus, types the text in place of its own and takes the focus away.
    void focus(QGraphicsItem* field);
    void blur();
    void type(const QString& text);
    void retype(QGraphicsItem* field, const QString& text);

    synth::Synthesizer& engine() { return synth.synthesizer(); }

    ScopedPlatform platform;
    std::unique_ptr<Stage> stage;
    PlayerControllerStore content;
    PlayerControllerSynth synth;
    std::unique_ptr<PlayerController> player;
    MainScreen* screen = nullptr;
    QStringList sent;
};

} // namespace velmora::testing
