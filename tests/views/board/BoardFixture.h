#pragma once

#include "events/AppEvent.h"
#include "model/RoutineNote.h"
#include "platform/display/Stage.h"
#include "platform/testing/ScopedPlatform.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>

namespace velmora {

class FingerboardView;

// One note of a test routine: fingering of the file and of the easy variant.
struct TestNote {
    int fret = -1;
    int string = -1;
    int easyFret = -1;
    int easyString = -1;
    bool rest = false;
};

// Shared state, a stage and a loaded violin routine for the fingerboard and info bar tests.
class BoardFixture : public ::testing::Test {
protected:
    BoardFixture();
    ~BoardFixture() override;

    // Fills RoutineState as the player does for a routine with these notes: tuning from the
    // lowest string up (violin G3 D4 A4 E5 by default), fretlimit F.
    void loadRoutine(const std::vector<TestNote>& notes, int fretlimit = 8,
                     const QStringList& lowToHigh = {"G3", "D4", "A4", "E5"});
    // Builds the fingerboard (routine attributes from attributes, as the lesson tree has
    // them) and puts it on the stage.
    FingerboardView& addFingerboard(QMap<QString, QString> attributes = {{"fretlimit", "8"}});

    void send(const QString& type, EventData data = {});
    RoutineNote noteFor(const TestNote& n, double duration = 1) const;
    void advance(int ms) { platform.advance(std::chrono::milliseconds(ms)); }

    ScopedPlatform platform;
    std::unique_ptr<Stage> stage;
    FingerboardView* view = nullptr;
    std::shared_ptr<pugi::xml_document> doc;
};

} // namespace velmora
