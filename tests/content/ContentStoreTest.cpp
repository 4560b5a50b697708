/*
 * Checks how lesson files are loaded, merged, looked up and repaired, and how routines are opened
 * from them. A typical test writes files into the data folder, calls init() and advances the
 * platform's clock, because loading and reading finish only as that clock moves. It then examines
 * the merged tree, the recorded events and the files left behind. AppSettings and RoutineState are
 * shared static state: tests choose a routine through the first and read its tempo from the
 * second. Inputs that could exhaust memory are mostly handled in a bounded child process.
 */
#include "Bounded.h"
#include "StartupFixture.h"
#include "controller/ContentTunables.h"

#include <QFile>

namespace velmora::testing {
namespace {

// An installation that has run before: a data folder with content and custom files. The
// update check finds no route, so the loading chain runs on what is on disk.
class ContentStoreTest : public StartupFixture {
protected:
    // Writes both files, so that a test that passes only lessons gets a valid, empty custom file
    // and no repair is set off.
    void install(const QStringList& lessons, const QString& custom = emptyCustom()) {
        write("data/content.xml", contentXml(lessons));
        write("data/custom.xml", custom);
    }
    // init() only begins the loading chain; the second of platform time lets it finish before the
    // test looks at anything.
    void start() {
        store().init(stage.get());
        platform.advance(1s);
    }
    // Reads the ids in document order, so comparing the list checks the merge order as well as the
    // contents.
    QStringList lessonIds() {
        QStringList ids;
        for (pugi::xml_node lesson : store().content().document_element().children())
            ids.append(QString::fromUtf8(lesson.attribute("id").value()));
        return ids;
    }
};

TEST_F(ContentStoreTest, MergesTheAdditionalFilesThatExistAndThenTheCustomLessons) {
    install({lessonXml("a", 1), lessonXml("b", 1)},
            "<content><routines/><lessons>" + lessonXml("c111111", 1) + "</lessons></content>");
    // The numbers have gaps, so a missing content_4.xml must not end the search. The root element
    // is not named content here, and its lessons are merged all the same.
    write("data/content_3.xml", "<more>" + lessonXml("three", 2) + "</more>");
    write("data/content_10.xml", "<more>" + lessonXml("ten", 1) + "</more>");
    // Number 11 lies beyond the additional files that are looked for, so this lesson must not
    // appear.
    write("data/content_11.xml", "<more>" + lessonXml("eleven", 1) + "</more>");
    // A file that does not parse is left out without stopping the load.
    write("data/content_5.xml", "<broken");
    start();
    ASSERT_EQ(count(AppEvent::CONTENT_LOADED), 1);
    // Files merge by number, so three comes before ten; sorting the names as text would put
    // content_10.xml first.
    EXPECT_EQ(lessonIds(), QStringList({"a", "b", "three", "ten", "c111111"}));
    // Counts a, b, three and ten but not the custom lesson, which makes 4 the index of the first
    // custom one.
    EXPECT_EQ(store().contentLessonCount(), 4);
    EXPECT_EQ(store().getContentValue({4}, "id"), "c111111");
}

// A path is followed one child at a time, by zero-based index or by element name. A path that
// leads nowhere gives no value, whereas an existing node without the attribute gives an empty
// string.
TEST_F(ContentStoreTest, GetContentValueFollowsPathsAndGivesNoValueWhereTheyEnd) {
    install({lessonXml("a", 3), lessonXml("b", 1)});
    start();
    EXPECT_EQ(store().getContentValue({0, 5}, "id"), std::nullopt);
    EXPECT_EQ(store().getContentValue({2}, "id"), std::nullopt);
    EXPECT_EQ(store().getContentValue({-1}, "id"), std::nullopt);
    EXPECT_EQ(store().getContentValue({0, 2}, "id"), "a_2");
    EXPECT_EQ(store().getContentValue({0, 2}, "tuning"), ""); // absent attribute
    EXPECT_EQ(store().getContentValue({1}, "name"), "Lesson b");
    // The name picks the first lesson element, a, and index 1 then picks its second routine, a_1.
    EXPECT_EQ(store().getContentValue({QStringLiteral("lesson"), 1}, "id"), "a_1");
    EXPECT_EQ(store().getContentValue({QStringLiteral("nothing")}, "id"), std::nullopt);
    const pugi::xml_node routine = store().getContentNode({1, 0});
    ASSERT_TRUE(routine);
    EXPECT_STREQ(routine.name(), "routine");
    EXPECT_STREQ(routine.attribute("id").value(), "b_0");
    // Lesson b has one routine, so index 1 is past its end and gives an empty node.
    EXPECT_FALSE(store().getContentNode({1, 1}));
}

// The result tells whether the end in that direction has been reached, not whether the routine
// changed. Going back from 1 gives 0 and true, going back from 0 stays there and is true as well,
// and going back from 2 gives 1 and false.
TEST_F(ContentStoreTest, PrevAndNextStopAtTheEndsOfTheLesson) {
    install({lessonXml("a", 3)});
    start();
    const struct {
        int routine;
        bool next;
        int expectedRoutine;
        bool expectedResult;
    } cases[] = {{0, false, 0, true}, {1, false, 0, true}, {2, false, 1, false},
                 {0, true, 1, false}, {1, true, 2, true},  {2, true, 2, true}};
    for (const auto& c : cases) {
        // Both settings are set again for each row, because the call under test changes the shared
        // routine index.
        AppSettings::lesson = 0;
        AppSettings::routine = c.routine;
        const bool result = c.next ? store().nextLesson() : store().prevLesson();
        EXPECT_EQ(AppSettings::routine, c.expectedRoutine) << c.routine << " " << c.next;
        EXPECT_EQ(result, c.expectedResult) << c.routine << " " << c.next;
    }
    AppSettings::routine = 2;
    EXPECT_TRUE(store().isLast());
    AppSettings::routine = 1;
    EXPECT_FALSE(store().isLast());
}

TEST_F(ContentStoreTest, LoadRoutineSetsTheTempoAtOnceAndAnnouncesTheRead) {
    // The custom file gives a_1 a tempo of its own, 95. It replaces the current tempo, while
    // origBpm keeps the lesson's 120.
    install({lessonXml("a", 2)}, "<content><routines><routine id=\"a_1\" bpm=\"95\"/></routines>"
                                 "<lessons/></content>");
    write("data/r/a_0.xml", "<score-partwise n=\"0\"/>");
    write("data/r/a_1.xml", "<score-partwise n=\"1\"/>");
    start();
    AppSettings::routine = 1;
    store().loadRoutine(true);
    EXPECT_DOUBLE_EQ(RoutineState::bpm, 95);
    EXPECT_DOUBLE_EQ(RoutineState::origBpm, 120);
    EXPECT_EQ(count(AppEvent::ROUTINE_LOADED), 0); // the read completes later
    platform.advance(1ms);
    ASSERT_EQ(count(AppEvent::ROUTINE_LOADED), 1);
    // The argument of loadRoutine() comes back as the event's data; here true, further down false
    // and an unset value.
    EXPECT_EQ(eventData.back(), EventData(true));
    // The attribute n differs between the two files, which proves that the file of routine 1 was
    // read.
    EXPECT_STREQ(store().routine().document_element().attribute("n").value(), "1");

    AppSettings::routine = 0;
    store().loadRoutine(false);
    // Routine a_0 has no entry in the custom file, so the lesson's own tempo applies.
    EXPECT_DOUBLE_EQ(RoutineState::bpm, 120);
    AppSettings::routine = 1;
    store().loadRoutine(EventData());
    platform.advance(1ms);
    // Both reads were still waiting when the clock moved. Each one is announced, in the order of
    // the calls, so a later load does not cancel an earlier one.
    ASSERT_EQ(count(AppEvent::ROUTINE_LOADED), 3);
    EXPECT_EQ(eventData[eventData.size() - 2], EventData(false));
    EXPECT_FALSE(eventData.back().isSet());
}

// Common number parsers accept nan and inf as numbers, so such texts need a check of their own.
// They read as 0 in the lesson file; in the custom file, nan leaves routine 3 at the lesson's 90.
TEST_F(ContentStoreTest, TempoTextsThatAreNoFiniteNumberReadAsNoTempo) {
    install({"<lesson id=\"a\"><routine id=\"1\" file=\"r/x.xml\" bpm=\"nan\"/>"
             "<routine id=\"2\" file=\"r/x.xml\" bpm=\"inf\"/>"
             "<routine id=\"3\" file=\"r/x.xml\" bpm=\"90\"/></lesson>"},
            "<content><routines><routine id=\"3\" bpm=\"nan\"/></routines><lessons/></content>");
    start();
    const struct {
        int routine;
        double bpm, origBpm;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 90, 90}};
    for (const auto& c : cases) {
        AppSettings::routine = c.routine;
        store().loadRoutine(false);
        EXPECT_EQ(RoutineState::bpm, c.bpm) << c.routine;
        EXPECT_EQ(RoutineState::origBpm, c.origBpm) << c.routine;
    }
}

// Covers a file that does not exist, a path that leads out of the data folder and a file that is
// not well-formed.
TEST_F(ContentStoreTest, UnreadableOrOutsideRoutineFilesAnnounceNothing) {
    install({"<lesson id=\"a\"><routine id=\"1\" file=\"r/missing.xml\" bpm=\"60\"/>"
             "<routine id=\"2\" file=\"../staticconfig.txt\" bpm=\"60\"/>"
             "<routine id=\"3\" file=\"r/bad.xml\" bpm=\"60\"/></lesson>"});
    // Well-formed and present at the place the path leads to, so only the check of the path can
    // keep it from being announced.
    write("staticconfig.txt", "<secret/>");
    write("data/r/bad.xml", "<unclosed");
    start();
    for (int routine : {0, 1, 2}) {
        AppSettings::routine = routine;
        store().loadRoutine(true);
    }
    // Far longer than the 1 ms in which a good read completes elsewhere in these tests, so silence
    // means that nothing was announced.
    platform.advance(1s);
    EXPECT_EQ(count(AppEvent::ROUTINE_LOADED), 0);
}

TEST_F(ContentStoreTest, AMissingCustomFileIsCreatedAgain) {
    write("data/content.xml", contentXml({lessonXml("a", 1)}));
    start();
    EXPECT_EQ(count(AppEvent::CONTENT_LOADED), 1);
    EXPECT_TRUE(files().exists("data/custom.xml"));
    // Parsing it shows that the new file is usable and not merely present.
    EXPECT_TRUE(LessonTree::parse(read("data/custom.xml")));
}

TEST_F(ContentStoreTest, ADamagedCustomFileIsKeptAsADatedCopyAndStartedAfresh) {
    const QString damaged = QStringLiteral("<content><lessons><lesson name=\"mine\"");
    // The text breaks off inside a tag, as after an interrupted write.
    install({lessonXml("a", 1)}, damaged);
    start();
    ASSERT_EQ(count(AppEvent::CONTENT_LOADED), 1);
    QStringList copies = files().list("data").filter(".corrupt");
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(copies[0].startsWith("custom.xml.")) << copies[0].toStdString();
    // The copy must hold the learner's text unchanged, so that it can still be recovered by hand.
    EXPECT_EQ(read("data/" + copies[0]), damaged);
    const auto custom = LessonTree::parse(read("data/custom.xml"));
    ASSERT_TRUE(custom);
    // The fresh file needs its place for custom lessons, not just a root element.
    EXPECT_TRUE(LessonTree::customLessons(*custom.value()));
    EXPECT_EQ(lessonIds(), QStringList({"a"}));
}

TEST_F(ContentStoreTest, AMissingOrDamagedContentFileFetchesTheSamplePackAndKeepsTheCustomFile) {
    // A null string stands for no content.xml at all; the other text is a file cut off inside a
    // tag.
    for (const QString& content : {QString(), QStringLiteral("<content><lesson")}) {
        // The store is a single instance that keeps what it has loaded, so each round drops it and
        // starts from an empty data folder.
        DataController::destroyInstance();
        files().remove("data");
        const QString custom =
            "<content><routines/><lessons>" + lessonXml("c123456", 1) + "</lessons></content>";
        write("data/custom.xml", custom);
        if (!content.isNull())
            write("data/content.xml", content);
        // Forgets the previous round's request, so the list compared below belongs to this round
        // alone.
        platform.http.clearRequests();
        const QByteArray pack =
            ZipBuilder().addFile("content.xml", contentXml({lessonXml("s", 1)}).toUtf8()).build();
        platform.http.respondOnce(packUrl(), HttpResult::answer(pack));
        store().init(stage.get());
        platform.advance(1s);
        // Exactly one request: the sample pack is fetched once and nothing else is asked for.
        EXPECT_EQ(platform.http.requests(), QStringList({packUrl()}));
        EXPECT_EQ(read("data/custom.xml"), custom);
        // The pack's lesson comes first and the learner's follows, as in an ordinary merge.
        EXPECT_EQ(lessonIds(), QStringList({"s", "c123456"}));
    }
}

// 200 000 nested lessons (the size of the file that grew the app to 23.6 GB) and a file
// just over the size limit.
QString deepContent() {
    // Every element is closed, so depth is what makes this file unacceptable.
    const int depth = 200000;
    return QStringLiteral("<content>") + QStringLiteral("<lesson id=\"x\">").repeated(depth) +
           QStringLiteral("</lesson>").repeated(depth) + QStringLiteral("</content>");
}
QString longContent() {
    const QString lesson = lessonXml("l", 1);
    // Rounding down and adding one always passes the limit: if it were 1000 bytes and a lesson
    // took 300, 4 copies would make 1200. The text stays well-formed, so its size alone is at
    // fault.
    return contentXml(QStringList(int(content::kMaxXmlBytes / lesson.size()) + 1, lesson));
}

TEST_F(ContentStoreTest, ALessonFileBeyondTheDepthOrSizeBoundIsDamaged) {
    const QString custom =
        "<content><routines/><lessons>" + lessonXml("c123456", 1) + "</lessons></content>";
    const QByteArray pack =
        ZipBuilder().addFile("content.xml", contentXml({lessonXml("s", 1)}).toUtf8()).build();
    for (const QString& content : {deepContent(), longContent()}) {
        // Run under a memory bound, so that a parser that ignored the limits would fail the test
        // rather than use up the machine's memory.
        const BoundedRun run = runBounded(
            [&] {
                install({}, custom);
                // Replaces the empty content.xml that install() has just written.
                write("data/content.xml", content);
                platform.http.respondOnce(packUrl(), HttpResult::answer(pack));
                store().init(stage.get());
                platform.advance(1s);
                // Downloaded again; the learner's file stays.
                EXPECT_EQ(platform.http.requests(), QStringList({packUrl()}));
                EXPECT_EQ(read("data/custom.xml"), custom);
                EXPECT_EQ(lessonIds(), QStringList({"s", "c123456"}));
                // Failed expectations inside the child are not seen by the parent, so they are
                // passed on as its exit code.
                return ::testing::Test::HasFailure() ? 1 : 0;
            },
            512 * kMiB, 20);
        EXPECT_TRUE(run.passed()) << "exit " << run.exitCode << " signal " << run.signal;
    }
}

// The learner's file gets the same treatment for excessive depth as for broken syntax: it is set
// aside whole, and loading goes on without it.
TEST_F(ContentStoreTest, ACustomFileBeyondTheDepthBoundIsKeptAsACorruptCopy) {
    install({lessonXml("a", 1)}, deepContent());
    start();
    ASSERT_EQ(count(AppEvent::CONTENT_LOADED), 1);
    const QStringList copies = files().list("data").filter(".corrupt");
    ASSERT_EQ(copies.size(), 1);
    // Compared in full, because a copy cut at some limit would lose the learner's work.
    EXPECT_EQ(read("data/" + copies[0]), deepContent());
    EXPECT_EQ(lessonIds(), QStringList({"a"}));
}

TEST_F(ContentStoreTest, RoutineFilesBeyondTheBoundsOrNotRegularAnnounceNothing) {
    install({"<lesson id=\"a\"><routine id=\"1\" file=\"r/deep.xml\" bpm=\"60\"/>"
             "<routine id=\"2\" file=\"r/zero.xml\" bpm=\"60\"/>"
             "<routine id=\"3\" file=\"r/ok.xml\" bpm=\"60\"/></lesson>"});
    // The two files lie on either side of the bound: depth + 1 nested elements are refused, and
    // exactly depth are still read.
    const int depth = content::kMaxXmlDepth;
    write("data/r/deep.xml",
          QStringLiteral("<a>").repeated(depth + 1) + QStringLiteral("</a>").repeated(depth + 1));
    write("data/r/ok.xml",
          QStringLiteral("<a>").repeated(depth) + QStringLiteral("</a>").repeated(depth));
    // Reading /dev/zero never reaches an end, so a reader that waited for one would hang or fill
    // memory. It has to be turned down for not being a regular file.
    ASSERT_TRUE(QFile::link("/dev/zero", files().absolutePath("data/r/zero.xml")));
    // Content is loaded before the bounded run, which leaves only the routine reads inside it.
    start();
    const BoundedRun run = runBounded(
        [&] {
            for (int routine : {0, 1, 2}) {
                AppSettings::routine = routine;
                store().loadRoutine(true);
            }
            platform.advance(1s);
            // Only the file within the bounds is read.
            EXPECT_EQ(count(AppEvent::ROUTINE_LOADED), 1);
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        512 * kMiB, 20);
    EXPECT_TRUE(run.passed()) << "exit " << run.exitCode << " signal " << run.signal;
}

TEST_F(ContentStoreTest, IsASingleInstance) {
    DataController& first = DataController::getInstance();
    EXPECT_EQ(&DataController::getInstance(), &first);
    // The calls above have already created the instance, so a second construction must give an
    // error instead of another object.
    const Result<DataController*> second = DataController::construct();
    EXPECT_FALSE(second);
    EXPECT_EQ(second.error(), "Singleton... use getInstance()");
}

} // namespace
} // namespace velmora::testing
