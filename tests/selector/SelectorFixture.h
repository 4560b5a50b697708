#pragma once

#include "controller/DataController.h"
#include "events/AppEvent.h"
#include "model/AppSettings.h"
#include "model/RoutineState.h"
#include "platform/Stage.h"
#include "platform/testing/ScopedPlatform.h"

#include <QGraphicsItem>
#include <QStringList>

#include <gtest/gtest.h>
#include <memory>

namespace velmora::testing {

using namespace std::chrono_literals;

// A stage of 1280 x 800 on the virtual clock, fresh shared state and a loaded content store
// with lesson a of three routines, b of one and c of two ("Lesson a", "Routine 0"...); the
// LESSON, PLAY and STOP events sent on the stage are recorded with their data.
class SelectorFixture : public ::testing::Test {
protected:
    SelectorFixture();
    ~SelectorFixture() override;

    DataController& store() { return DataController::getInstance(); }
    void send(const QString& type, EventData data = {});
    void advance(std::chrono::milliseconds ms) { platform.advance(ms); }
    void clearSent();

    // Pointer actions through the scene at scene positions (moves with the button held).
    void press(QPointF at);
    void move(QPointF at);
    void release(QPointF at);
    void click(QPointF at);
    static QPointF centreOf(const QGraphicsItem* item);
    void click(const QGraphicsItem* item) { click(centreOf(item)); }

    ScopedPlatform platform;
    std::unique_ptr<Stage> stage;
    QStringList sent;
    QList<EventData> sentData;
};

} // namespace velmora::testing
