// The custom lesson editor: rows and layout, Add new, the delete hold, dragging routines into
// custom lessons, the fall-back when the current lesson goes, the import, the control bar.
#include "view/lessons/CustomLessonEditor.h"

#include "ControlsFixture.h"
#include "FileSizeLimit.h"
#include "assets/LogoArt.h"
#include "assets/buttons/Close.h"
#include "controller/DataController.h"
#include "controller/LessonTree.h"
#include "importer/ScoreImport.h"
#include "ui/Label.h"
#include "ui/ScrollBar.h"
#include "view/controls/ControlBar.h"
#include "view/controls/ControlBarButton.h"
#include "view/lessons/CustomLessonEditorRow.h"
#include "view/lessons/EditorEntryBar.h"
#include "view/lessons/LessonSelector.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

namespace velmora::testing {
namespace {

using Kind = CustomLessonEditorRow::Kind;

const QString fixtures = QStringLiteral(VELMORA_IMPORT_FIXTURES);

// The control bar's fixture with the third lesson's id changed to "d": an id beginning with
// "c" marks a custom lesson.
class CustomLessonEditorTest : public ControlsFixture {
protected:
    CustomLessonEditorTest() {
        QString content = platform.files->readText(DataController::CONTENT_FILE).valueOr({});
        content.replace(QStringLiteral("\"c"), QStringLiteral("\"d"))
            .replace(QStringLiteral("/c_"), QStringLiteral("/d_"));
        content.replace(QStringLiteral("Lesson c"), QStringLiteral("Lesson d"));
        EXPECT_TRUE(platform.files->writeText(DataController::CONTENT_FILE, content));
        DataController::destroyInstance();
        store().init(stage.get());
        advance(1s);
        EXPECT_EQ(store().contentLessonCount(), 3);
    }
    CustomLessonEditor& open() {
        if (editor)
            delete stage->removeChild(editor);
        editor = stage->addChild(new CustomLessonEditor([this](const Event*) { ++closes; }));
        // Focus reaches items only in an active scene.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(stage->scene(), &activate);
        return *editor;
    }
    // Two custom lessons: "First" with copies of a/0 and a/1, "Second" with a copy of c/1.
    void twoCustomLessons() {
        store().addLesson(QStringLiteral("First"));
        store().addRoutine(0, 0, 0, 0);
        store().addRoutine(0, 1, 0, 1);
        store().addLesson(QStringLiteral("Second"));
        store().addRoutine(1, 0, 2, 1);
    }
    // custom.xml as written, read back (the writes are asynchronous).
    pugi::xml_document customFile() {
        advance(10ms);
        pugi::xml_document doc;
        const QString text = platform.files->readText(DataController::CUSTOM_FILE).valueOr({});
        EXPECT_TRUE(doc.load_string(text.toUtf8().constData()));
        return doc;
    }
    // Lesson names, each followed by its routines' source ids ("a_1") in brackets.
    QString customLessons() {
        pugi::xml_document doc = customFile();
        QStringList out;
        for (pugi::xml_node l : doc.child("content").child("lessons").children("lesson")) {
            QStringList routines;
            for (pugi::xml_node r : l.children("routine"))
                routines << QString::fromUtf8(r.attribute("file").value())
                                .section('/', 1)
                                .section('.', 0, 0);
            out << QStringLiteral("%1[%2]").arg(QString::fromUtf8(l.attribute("name").value()),
                                                routines.join(' '));
        }
        return out.join(' ');
    }
    CustomLessonEditorRow* right(int i) const { return editor->rightRows()[i]; }
    CustomLessonEditorRow* left(int i) const { return editor->leftRows()[i]; }
    // Drags a left row by its centre to a scene point and lets go.
    void drag(const CustomLessonEditorRow* from, QPointF to) {
        press(centreOf(from));
        move((centreOf(from) + to) / 2);
        move(to);
        release(to);
    }

    QPointer<CustomLessonEditor> editor;
    int closes = 0;
};

TEST_F(CustomLessonEditorTest, BuildsBothListsFromTheTree) {
    twoCustomLessons();
    open();
    // Left: a with 3 routines, b with 1, c with 2.
    ASSERT_EQ(editor->leftRows().size(), 9);
    const Kind kinds[] = {Kind::BuiltInLesson,  Kind::BuiltInRoutine, Kind::BuiltInRoutine,
                          Kind::BuiltInRoutine, Kind::BuiltInLesson,  Kind::BuiltInRoutine,
                          Kind::BuiltInLesson,  Kind::BuiltInRoutine, Kind::BuiltInRoutine};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(left(i)->kind(), kinds[i]);
        EXPECT_EQ(left(i)->pos(), QPointF(0, 65 * i));
        EXPECT_EQ(left(i)->label()->pos(), QPointF(10, 12));
    }
    EXPECT_EQ(left(0)->label()->text(), QStringLiteral("Lesson a"));
    EXPECT_EQ(left(0)->label()->size(), 29);
    EXPECT_EQ(left(0)->fillColour(), 0x00AEEFu);
    EXPECT_FALSE(left(0)->hasCursor());
    EXPECT_EQ(left(8)->treeLesson, 2);
    EXPECT_EQ(left(8)->treeRoutine, 1);
    EXPECT_EQ(left(1)->label()->size(), 25);
    EXPECT_EQ(left(1)->fillColour(), 0x58595Bu);
    EXPECT_EQ(left(1)->runtimeLabel()->text(), QStringLiteral("0:20"));
    EXPECT_DOUBLE_EQ(left(1)->runtimeLabel()->x() + left(1)->runtimeLabel()->width(), 422);
    EXPECT_TRUE(left(1)->hasCursor());
    // Right: the strip, then First with 2 routines and Second with 1.
    ASSERT_EQ(editor->rightRows().size(), 5);
    EXPECT_EQ(right(0)->kind(), Kind::CustomLesson);
    EXPECT_EQ(right(0)->pos(), QPointF(0, 2));
    EXPECT_EQ(right(3)->label()->text(), QStringLiteral("Second"));
    EXPECT_EQ(right(4)->kind(), Kind::CustomRoutine);
    EXPECT_EQ(right(4)->pos(), QPointF(0, 2 + 65 * 4));
    EXPECT_EQ(editor->title()->text(), QStringLiteral("Create a custom lesson"));
    EXPECT_EQ(editor->title()->size(), 51);
    EXPECT_EQ(editor->leftList()->pos(), QPointF(0, 95));
    EXPECT_EQ(editor->rightList()->pos(), QPointF(502, 95));
    EXPECT_EQ(editor->leftScrollBar()->x(), 440);
    EXPECT_EQ(editor->rightScrollBar()->x(), 502 + 432 + 10);
    EXPECT_EQ(CustomLessonEditorRow::timeText(185), QStringLiteral("3:05"));
}

TEST_F(CustomLessonEditorTest, LaysItselfOutAroundTheLongerList) {
    open();
    // The left list (9 rows, 585) is taller than the room (800 - 380 - 75 for the import bar).
    EXPECT_DOUBLE_EQ(editor->fitLists(), 345 + 95);
    EXPECT_DOUBLE_EQ(editor->leftScrollBar()->trackHeight(), 345);
    EXPECT_TRUE(editor->leftScrollBar()->upArrow()->isVisible());
    EXPECT_DOUBLE_EQ(editor->rightScrollBar()->trackHeight(), 2);
    EXPECT_EQ(editor->entryBar()->pos(), QPointF(0, 440 + 20));
    EXPECT_EQ(editor->y(), 66);
    const double width = CustomLessonEditor::contentWidth();
    EXPECT_EQ(editor->content()->x(), std::round((1280 - width) / 2));
    EXPECT_EQ(editor->content()->y(), std::round((800 - 150 - 460 - 140) / 2.0));
    EXPECT_EQ(editor->closeButton()->pos(),
              QPointF(editor->content()->x() + width / 2, editor->content()->y() + 440 + 30));
    EXPECT_DOUBLE_EQ(editor->logo()->scale(), 0.4);
    EXPECT_DOUBLE_EQ(editor->logo()->y(), editor->content()->y() + 440 + 30);
    EXPECT_DOUBLE_EQ(editor->backdrop()->height(), 800 - 150);
    stage->setSize(1280, 1100);
    EXPECT_DOUBLE_EQ(editor->fitLists(), 585 + 95);
    EXPECT_FALSE(editor->leftScrollBar()->upArrow()->isVisible());
}

TEST_F(CustomLessonEditorTest, AddNewWithAnEmptyFocusedFieldDoesNothing) {
    open();
    Label* field = editor->entryBar()->field();
    EXPECT_EQ(field->text(), QStringLiteral("My new lesson name"));
    field->setFocus();
    EXPECT_TRUE(field->text().isEmpty()); // the placeholder leaves on focus
    click(editor->entryBar()->addNewButton());
    EXPECT_TRUE(editor->rightRows().isEmpty());
    EXPECT_EQ(customLessons(), QString());
    EXPECT_EQ(field->text(), QStringLiteral("My new lesson name")); // back once it lost focus
}

TEST_F(CustomLessonEditorTest, AddNewWithTheUntouchedPlaceholderOrATypedName) {
    open();
    click(editor->entryBar()->addNewButton());
    ASSERT_EQ(editor->rightRows().size(), 1);
    EXPECT_EQ(right(0)->label()->text(), QStringLiteral("My new lesson name"));
    EXPECT_EQ(right(0)->label()->size(), 25);
    EXPECT_EQ(right(0)->pos(), QPointF(0, 2));

    Label* field = editor->entryBar()->field();
    field->setFocus();
    field->setText(QStringLiteral("Scales \"&\" <arpeggios>"));
    editor->addNewLesson();
    EXPECT_EQ(field->text(), QStringLiteral("My new lesson name"));
    EXPECT_EQ(right(1)->pos(), QPointF(0, 67));
    EXPECT_EQ(customLessons(), QStringLiteral("My new lesson name[] Scales \"&\" <arpeggios>[]"));
    EXPECT_TRUE(
        customFile().child("content").child("lessons").first_child().attribute("id").value()[0] ==
        'c');
}

TEST_F(CustomLessonEditorTest, AHeldLessonFadesForOneAndAHalfSecondsAndGoesWithItsRoutines) {
    twoCustomLessons();
    open();
    press(centreOf(right(0)));
    advance(750ms);
    EXPECT_NEAR(right(0)->opacity(), 0.5, 0.05);
    EXPECT_EQ(editor->heldRow(), right(0));
    advance(760ms);
    ASSERT_EQ(editor->rightRows().size(), 2);
    EXPECT_EQ(right(0)->label()->text(), QStringLiteral("Second"));
    EXPECT_EQ(right(0)->pos(), QPointF(0, 2)); // up by the lesson and its two routines
    EXPECT_EQ(right(1)->pos(), QPointF(0, 67));
    EXPECT_EQ(editor->heldRow(), nullptr);
    release(centreOf(right(0)));
    EXPECT_EQ(customLessons(), QStringLiteral("Second[d_1]"));
}

TEST_F(CustomLessonEditorTest, AHeldRoutineGoesAlone) {
    twoCustomLessons();
    open();
    press(centreOf(right(1))); // First's routine 0
    advance(1600ms);
    release(QPointF(5, 5));
    ASSERT_EQ(editor->rightRows().size(), 4);
    EXPECT_EQ(right(1)->pos(), QPointF(0, 67));
    EXPECT_EQ(right(3)->pos(), QPointF(0, 2 + 65 * 3));
    EXPECT_EQ(customLessons(), QStringLiteral("First[a_1] Second[d_1]"));
}

TEST_F(CustomLessonEditorTest, AReleaseBeforeTheFadeEndsRestoresTheRow) {
    twoCustomLessons();
    open();
    const QString before = customLessons();
    press(centreOf(right(3)));
    advance(1400ms);
    EXPECT_LT(right(3)->opacity(), 0.1);
    release(QPointF(10, 700)); // anywhere in the window
    EXPECT_DOUBLE_EQ(right(3)->opacity(), 1);
    EXPECT_EQ(editor->heldRow(), nullptr);
    advance(1s);
    EXPECT_EQ(editor->rightRows().size(), 5);
    EXPECT_EQ(customLessons(), before);
}

TEST_F(CustomLessonEditorTest, BuiltInRowsCannotBeDeleted) {
    open();
    press(centreOf(left(0)));
    advance(2s);
    release(centreOf(left(0)));
    EXPECT_EQ(editor->leftRows().size(), 9);
    EXPECT_DOUBLE_EQ(left(0)->opacity(), 1);
}

TEST_F(CustomLessonEditorTest, DropsStoreTheCopyWhereItLands) {
    stage->setSize(1280, 900); // room for both lists whole
    struct Case {
        const char* name;
        int target;    // right row the drop is aimed at (-1: below the last row)
        double dy;     // from that row's centre
        int leftRow;   // the dragged routine
        QString after; // custom.xml's lessons afterwards
    };
    const Case cases[] = {
        {"on the first custom lesson's row", 0, 0, 2, "First[a_1 a_0 a_1] Second[d_1]"},
        {"on a routine row of the first", 1, 0, 5, "First[a_0 b_0 a_1] Second[d_1]"},
        {"on the second custom lesson's row", 3, 0, 3, "First[a_0 a_1] Second[a_2 d_1]"},
        {"on a routine row of the second", 4, 0, 1, "First[a_0 a_1] Second[d_1 a_0]"},
        {"below the last row", 4, 60, 5, "First[a_0 a_1] Second[d_1 b_0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = LessonTree::elementCount(LessonTree::customLessons(store().customTree()));
             i > 0; --i)
            store().deleteLesson(0);
        twoCustomLessons();
        open();
        const QPointF target = centreOf(right(c.target)) + QPointF(0, c.dy);
        press(centreOf(left(c.leftRow)));
        ASSERT_NE(editor->draggedCopy(), nullptr);
        move(target);
        EXPECT_EQ(editor->draggedCopy()->sceneBoundingRect().center(), target);
        release(target);
        EXPECT_EQ(editor->draggedCopy(), nullptr);
        EXPECT_EQ(customLessons(), c.after);
        ASSERT_EQ(editor->rightRows().size(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(right(i)->pos(), QPointF(0, 2 + 65 * i)) << i;
        const int copy = c.target + 1;
        EXPECT_EQ(right(copy)->kind(), Kind::CustomRoutine);
        EXPECT_EQ(right(copy)->label()->text(), left(c.leftRow)->label()->text());
        // The copy is a custom row now: a hold deletes it.
        press(centreOf(right(copy)));
        advance(1600ms);
        release(QPointF(5, 5));
        EXPECT_EQ(editor->rightRows().size(), 5);
    }
}

// Well below the last row of the right list, still beside the longer left list: added last.
TEST_F(CustomLessonEditorTest, ADropWellBelowTheLastRowAddsTheRoutineLast) {
    stage->setSize(1280, 1100); // room for both lists whole
    twoCustomLessons();
    open();
    const QRectF lastRow = right(4)->sceneBoundingRect();
    const double leftFoot = left(8)->sceneBoundingRect().bottom();
    ASSERT_GT(leftFoot, lastRow.bottom() + 3 * 65);
    const QPointF target(lastRow.center().x(), leftFoot - 40);
    drag(left(5), target);
    EXPECT_EQ(customLessons(), QStringLiteral("First[a_0 a_1] Second[d_1 b_0]"));
    ASSERT_EQ(editor->rightRows().size(), 6);
    EXPECT_EQ(right(5)->pos(), QPointF(0, 2 + 65 * 5));
    // Below the lists (over the entry bar) it is no drop.
    drag(left(5), QPointF(lastRow.center().x(), leftFoot + 45)); // the copy wholly below
    EXPECT_EQ(editor->rightRows().size(), 6);
}

TEST_F(CustomLessonEditorTest, TheMouseWheelScrollsEitherList) {
    stage->setSize(1280, 800); // the left list (585) in 345, the right one whole
    twoCustomLessons();
    open();
    ScrollBar* bar = editor->leftScrollBar();
    const QPointF overLeft = centreOf(left(1));
    const double top = editor->leftList()->y();
    wheel(overLeft, -1);
    EXPECT_NEAR(editor->leftList()->y(), top - 65, 1);
    wheel(overLeft, -10);
    EXPECT_NEAR(editor->leftList()->y(), top - (585 - 345), 1); // held at the end
    EXPECT_DOUBLE_EQ(bar->_lastPos, bar->maxPos());
    wheel(centreOf(bar), 10); // over the bar too
    EXPECT_DOUBLE_EQ(editor->leftList()->y(), top);
    // The right list fits: the wheel leaves it.
    const double rightTop = editor->rightList()->y();
    wheel(centreOf(right(1)), -1);
    EXPECT_DOUBLE_EQ(editor->rightList()->y(), rightTop);
    EXPECT_EQ(editor->draggedCopy(), nullptr);
}

// A routine name that would run into its running time ends with "…" before it.
TEST_F(CustomLessonEditorTest, LongNamesStopShortOfTheRunningTime) {
    const QString longName =
        QStringLiteral("Open Strings: Long Bows in Half Notes and Whole Notes");
    const struct {
        CustomLessonEditorRow::Kind kind;
        QString name;
        bool shortened;
    } cases[] = {
        {Kind::BuiltInRoutine, longName, true},
        {Kind::BuiltInRoutine, QStringLiteral("Scales"), false},
        {Kind::CustomLesson, longName + longName, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        CustomLessonEditorRow row(c.kind, c.name, 27);
        EXPECT_EQ(row.name(), c.name);
        const Label* label = row.label();
        EXPECT_EQ(label->text().endsWith(QChar(0x2026)), c.shortened)
            << label->text().toStdString();
        EXPECT_EQ(label->text() == c.name, !c.shortened);
        const double end = label->x() + label->width();
        if (row.runtimeLabel()) {
            EXPECT_LE(end + 12, row.runtimeLabel()->x());
            EXPECT_EQ(row.runtimeLabel()->text(), QStringLiteral("0:27"));
        } else {
            EXPECT_LE(end, 432 - 10);
        }
    }
}

TEST_F(CustomLessonEditorTest, ADropAwayFromTheRightListOrWithoutCustomLessonsChangesNothing) {
    open();
    drag(left(1), QPointF(900, 300)); // no custom lesson yet
    EXPECT_TRUE(editor->rightRows().isEmpty());
    EXPECT_EQ(customLessons(), QString());
    twoCustomLessons();
    open();
    drag(left(1), centreOf(left(4)));
    EXPECT_EQ(editor->rightRows().size(), 5);
    EXPECT_EQ(customLessons(), QStringLiteral("First[a_0 a_1] Second[d_1]"));
    EXPECT_EQ(editor->draggedCopy(), nullptr);
}

TEST_F(CustomLessonEditorTest, ANewEmptyLessonIsNotListedByTheSelectorUntilItHasARoutine) {
    open();
    editor->addNewLesson();
    auto selectorEntries = [this] {
        auto* selector = stage->addChild(new LessonSelector([](const Event*) {}));
        const int n = int(selector->entries().size());
        delete stage->removeChild(selector);
        return n;
    };
    EXPECT_EQ(selectorEntries(), 3);
    drag(left(1), centreOf(right(0)));
    EXPECT_EQ(selectorEntries(), 4);
}

TEST_F(CustomLessonEditorTest, DeletingTheCurrentLessonOrRoutineFallsBackToTheFirst) {
    struct Case {
        const char* name;
        int held;            // right row held for deletion
        int lesson, routine; // current before
        int lessonAfter, routineAfter;
    };
    // Tree positions: a, b, c, then First (3) and Second (4).
    const Case cases[] = {
        {"the current lesson", 0, 3, 1, 0, 0},
        {"the current routine", 2, 3, 1, 0, 0},
        {"a routine before the current one", 1, 3, 1, 3, 0},
        {"a lesson before the current one", 0, 4, 0, 3, 0},
        {"another lesson's routine", 4, 3, 1, 3, 1},
        {"a lesson after the current one", 3, 2, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = LessonTree::elementCount(LessonTree::customLessons(store().customTree()));
             i > 0; --i)
            store().deleteLesson(0);
        twoCustomLessons();
        AppSettings::lesson = c.lesson;
        AppSettings::routine = c.routine;
        open();
        press(centreOf(right(c.held)));
        advance(1600ms);
        release(QPointF(5, 5));
        EXPECT_EQ(AppSettings::lesson, c.lessonAfter);
        EXPECT_EQ(AppSettings::routine, c.routineAfter);
        EXPECT_TRUE(store().getContentNode({AppSettings::lesson, AppSettings::routine}));
        EXPECT_TRUE(sent.isEmpty());
    }
}

TEST_F(CustomLessonEditorTest, AnImportedScoreBecomesTheLastRoutineOfANewOrTheLastLesson) {
    open();
    editor->importScore(fixtures + QStringLiteral("/pickup_ties.musicxml"));
    ASSERT_EQ(editor->rightRows().size(), 2);
    EXPECT_EQ(right(0)->label()->text(), QStringLiteral("Pickup and Ties"));
    EXPECT_EQ(right(1)->label()->text(), QStringLiteral("Pickup and Ties"));
    EXPECT_EQ(right(1)->kind(), Kind::CustomRoutine);
    EXPECT_TRUE(editor->entryBar()->message()->text().startsWith(QStringLiteral("Imported")));
    pugi::xml_node lesson = LessonTree::customLessons(store().customTree()).first_child();
    pugi::xml_node routine = lesson.first_child();
    const QString file = LessonTree::attribute(routine, "file");
    EXPECT_TRUE(file.startsWith(QStringLiteral("violin/imported/c"))) << file.toStdString();
    EXPECT_EQ(LessonTree::attribute(routine, "id").size(), 7);
    EXPECT_EQ(LessonTree::attribute(routine, "bpm"), QStringLiteral("80"));
    EXPECT_TRUE(platform.files->exists(QStringLiteral("data/") + file));

    // The chooser of the Import score control; the routine goes to the last lesson.
    store().addLesson(QStringLiteral("Later"));
    open();
    editor->setFileChooser([] { return fixtures + QStringLiteral("/two_parts.musicxml"); });
    click(editor->entryBar()->importButton());
    ASSERT_EQ(editor->rightRows().size(), 4);
    EXPECT_EQ(right(2)->label()->text(), QStringLiteral("Later"));
    EXPECT_EQ(right(3)->label()->text(), QStringLiteral("Duet"));
    EXPECT_EQ(customLessons().section(' ', 3),
              QStringLiteral("Later[imported/c") +
                  QString::fromUtf8(LessonTree::customLessons(store().customTree())
                                        .last_child()
                                        .first_child()
                                        .attribute("id")
                                        .value())
                      .mid(1) +
                  QStringLiteral("]"));
}

// 72 measures of sixteenths in 4/4 (1152 notes) titled "Long Study", a double bar after
// measure `doubleBar`, as a file in dir.
QString longStudy(const QTemporaryDir& dir, int doubleBar) {
    QString xml = QStringLiteral("<?xml version=\"1.0\"?><score-partwise version=\"4.0\">"
                                 "<work><work-title>Long Study</work-title></work><part-list>"
                                 "<score-part id=\"P1\"><part-name>Violin</part-name>"
                                 "</score-part></part-list><part id=\"P1\">");
    for (int m = 1; m <= 72; ++m) {
        xml += QStringLiteral("<measure number=\"%1\">").arg(m);
        if (m == 1)
            xml += QStringLiteral("<attributes><divisions>4</divisions><time><beats>4</beats>"
                                  "<beat-type>4</beat-type></time></attributes>");
        for (int k = 0; k < 16; ++k)
            xml += QStringLiteral("<note><pitch><step>A</step><octave>4</octave></pitch>"
                                  "<duration>1</duration><voice>1</voice><type>16th</type>"
                                  "</note>");
        if (m == doubleBar)
            xml += QStringLiteral("<barline><bar-style>light-light</bar-style></barline>");
        xml += QStringLiteral("</measure>");
    }
    xml += QStringLiteral("</part></score-partwise>");
    QFile file(dir.path() + QStringLiteral("/study.musicxml"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    return file.fileName();
}

TEST_F(CustomLessonEditorTest, ALongScoreBecomesANewLessonOfItsSections) {
    QTemporaryDir dir;
    const QString study = longStudy(dir, 24);
    store().addLesson(QStringLiteral("Mine"));
    open();
    const int before = int(editor->rightRows().size());
    editor->importScore(study);
    EXPECT_EQ(editor->entryBar()->message()->text(),
              QStringLiteral("Imported \"Long Study\" as 3 routines: 1152 notes in 72 measures."));
    ASSERT_EQ(int(editor->rightRows().size()), before + 4);
    EXPECT_EQ(right(before)->label()->text(), QStringLiteral("Long Study"));
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(right(before + k)->label()->text(),
                  QStringLiteral("Long Study, section %1").arg(k));
    const pugi::xml_node lesson = LessonTree::customLessons(store().customTree()).last_child();
    EXPECT_EQ(LessonTree::attribute(lesson, "name"), QStringLiteral("Long Study"));
    EXPECT_EQ(LessonTree::elementCount(lesson), 3);
    for (pugi::xml_node routine : lesson.children())
        EXPECT_TRUE(platform.files->exists(QStringLiteral("data/") +
                                           LessonTree::attribute(routine, "file")));
}

TEST_F(CustomLessonEditorTest, AScoreWhoseFilesCannotAllBeWrittenAddsNothing) {
    // Sections of 8, 32 and 32 measures: the disk fills up at the second.
    QTemporaryDir dir;
    const QString study = longStudy(dir, 8);
    const Result<ImportedLesson> lesson = ScoreImport::importFile(study, {});
    ASSERT_TRUE(lesson);
    ASSERT_EQ(lesson.value().routines.size(), 3u);
    const qsizetype first = lesson.value().routines[0].xml.toUtf8().size();
    ASSERT_GT(lesson.value().routines[1].xml.toUtf8().size(), first + 4096);
    twoCustomLessons();
    open();
    const QString lessons = customLessons();
    const QStringList imported =
        platform.files->list(QStringLiteral("data/") + DataController::importFolder());
    const int rows = int(editor->rightRows().size());
    {
        const testing::FileSizeLimit limit(rlim_t(first + 1024));
        editor->importScore(study);
    }
    EXPECT_TRUE(editor->entryBar()->message()->text().startsWith(QStringLiteral("Not imported: ")))
        << editor->entryBar()->message()->text().toStdString();
    EXPECT_EQ(int(editor->rightRows().size()), rows);
    EXPECT_EQ(customLessons(), lessons);
    EXPECT_EQ(platform.files->list(QStringLiteral("data/") + DataController::importFolder()),
              imported);
    // With room, the whole piece.
    editor->importScore(study);
    EXPECT_EQ(int(editor->rightRows().size()), rows + 4);
    EXPECT_EQ(platform.files->list(QStringLiteral("data/") + DataController::importFolder()).size(),
              imported.size() + 3);
}

TEST_F(CustomLessonEditorTest, AScoreThatCannotBeImportedIsExplainedInTheEntryBar) {
    open();
    editor->setFileChooser([] { return QString(); });
    click(editor->entryBar()->importButton()); // no file chosen: nothing
    EXPECT_TRUE(editor->entryBar()->message()->text().isEmpty());
    for (const QString& file :
         {QStringLiteral("out_of_range.musicxml"), QStringLiteral("missing.xml")}) {
        editor->importScore(fixtures + QLatin1Char('/') + file);
        EXPECT_TRUE(
            editor->entryBar()->message()->text().startsWith(QStringLiteral("Not imported: ")))
            << editor->entryBar()->message()->text().toStdString();
    }
    EXPECT_TRUE(editor->entryBar()->message()->text().contains(QStringLiteral("does not exist")));
    editor->importScore(fixtures + QStringLiteral("/out_of_range.musicxml"));
    EXPECT_TRUE(editor->entryBar()->message()->text().contains(
        QStringLiteral("measure 2, beat 2: E3 is below the violin's open G string")));
    EXPECT_TRUE(editor->rightRows().isEmpty());
    EXPECT_EQ(customLessons(), QString());
}

TEST_F(CustomLessonEditorTest, TheControlBarOpensAndClosesIt) {
    auto* bar = stage->addChild(new ControlBar);
    auto findButton = [bar](const QString& text) {
        for (QGraphicsItem* item : bar->childItems())
            if (auto* b = dynamic_cast<ControlBarButton*>(item); b && b->text() == text)
                return b;
        return static_cast<ControlBarButton*>(nullptr);
    };
    ControlBarButton* custom = findButton(QStringLiteral("Custom Lesson"));
    ASSERT_NE(custom, nullptr);
    click(custom);
    QPointer<CustomLessonEditor> open =
        qobject_cast<CustomLessonEditor*>(bar->customLessonEditor());
    ASSERT_TRUE(open);
    EXPECT_EQ(open->stage(), stage.get());
    click(open->closeButton());
    EXPECT_FALSE(bar->customLessonEditor());
    EXPECT_EQ(custom->state(), QStringLiteral("up"));
}

} // namespace
} // namespace velmora::testing
