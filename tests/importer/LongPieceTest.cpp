// Long pieces as lessons of routines: where they divide, what no lesson holds, and a long score
// through velmora-tool import whose every routine passes check.
#include "FileSizeLimit.h"
#include "ImportScores.h"
#include "importer/ImportTunables.h"
#include "importer/Sections.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

namespace velmora {
namespace {

using importer::ImportMeasure;
using importer::Sections;

// Measures of `notes` notes each; marks by measure index.
std::vector<ImportMeasure> measures(int count, int notes) {
    std::vector<ImportMeasure> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        out[std::size_t(i)].number = QString::number(i + 1);
        out[std::size_t(i)].notes.resize(std::size_t(notes));
    }
    return out;
}

std::vector<int> inOrder(int count) {
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[std::size_t(i)] = i;
    return order;
}

// The runs as "first-last" measure indices.
QStringList runsOf(const std::vector<std::vector<int>>& runs) {
    QStringList out;
    for (const auto& r : runs)
        out << QStringLiteral("%1-%2").arg(r.front()).arg(r.back());
    return out;
}

TEST(LongPiece, APieceDividesAtItsSectionsOrEvery16To32Measures) {
    struct Case {
        const char* name;
        int count, notes;
        std::vector<int> doubleBars; // after these measures
        std::vector<int> forwardRepeats;
        QStringList runs;
    };
    const Case cases[] = {
        {"fits one routine", 100, 10, {}, {}, {"0-99"}},
        {"no marks: near-equal runs of at most 32",
         120,
         10,
         {},
         {},
         {"0-29", "30-59", "60-89", "90-119"}},
        {"at double bars", 60, 20, {19, 43}, {}, {"0-19", "20-43", "44-59"}},
        {"a repeat sign opens a section", 50, 30, {}, {24}, {"0-23", "24-49"}},
        {"short sections joined up to 16 measures",
         48,
         30,
         {3, 7, 11, 15, 31},
         {},
         {"0-15", "16-31", "32-47"}},
        {"dense measures: shorter runs", 40, 60, {}, {}, {"0-9", "10-19", "20-29", "30-39"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ImportMeasure> ms = measures(c.count, c.notes);
        for (int i : c.doubleBars)
            ms[std::size_t(i)].repeat.sectionEnd = true;
        for (int i : c.forwardRepeats)
            ms[std::size_t(i)].repeat.forward = true;
        const auto runs = Sections::split(ms, inOrder(c.count));
        ASSERT_TRUE(runs.ok()) << runs.error().toStdString();
        EXPECT_EQ(runsOf(runs.value()), c.runs);
        for (const auto& r : runs.value()) {
            long long notes = 0;
            for (int i : r)
                notes += (long long)ms[std::size_t(i)].notes.size();
            EXPECT_LE(notes, import_config::kMostRoutineNotes);
        }
    }
    // A repeat played twice: each pass a section of its own.
    std::vector<ImportMeasure> repeated = measures(40, 20);
    repeated[19].repeat.backwardTimes = 2;
    std::vector<int> order = inOrder(20);
    const std::vector<int> rest = inOrder(40);
    order.insert(order.end(), rest.begin(), rest.end());
    const auto runs = Sections::split(repeated, order);
    ASSERT_TRUE(runs.ok());
    EXPECT_EQ(runsOf(runs.value()), (QStringList{"0-19", "0-19", "20-39"}));
}

TEST(LongPiece, WhatNoLessonHoldsIsRefusedBeforeAnythingIsBuilt) {
    struct Case {
        const char* name;
        int count, notes;
        const char* error;
    };
    const Case cases[] = {
        {"more routines than a lesson holds", 199, 501,
         "the piece needs 199 routines; a lesson "
         "of at most 100 can be imported"},
        {"more notes than an import makes", 101, 1000,
         "the piece has 101000 notes and rests with "
         "its repeats played; at most 100000 can be "
         "imported"},
        {"a measure fuller than a routine", 3, 1001,
         "measure 1 holds more than 1000 notes and "
         "rests"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = Sections::split(measures(c.count, c.notes), inOrder(c.count));
        ASSERT_FALSE(runs.ok());
        EXPECT_EQ(runs.error(), QString::fromLatin1(c.error));
    }
    // More than 100 runs of 32 measures: routines filled up to 1000 notes instead.
    const auto packed = Sections::split(measures(3300, 1), inOrder(3300));
    ASSERT_TRUE(packed.ok()) << packed.error().toStdString();
    EXPECT_EQ(runsOf(packed.value()),
              (QStringList{"0-999", "1000-1999", "2000-2999", "3000-3299"}));
}

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// With a file size limit (bytes, 0 for none) the tool runs as on a disk that fills up.
ToolRun run(const QStringList& args, rlim_t fileSizeLimit = 0) {
    QProcess p;
    if (fileSizeLimit > 0)
        p.setChildProcessModifier(
            [fileSizeLimit] { testing::FileSizeLimit::inChild(fileSizeLimit); });
    p.start(QStringLiteral(VELMORA_TOOL), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// 72 measures of sixteenths (1152 notes) titled "Long Study", a double bar after measure
// `doubleBar`, a double stop in every measure.
QByteArray longStudy(int doubleBar) {
    QStringList music;
    const char* steps[] = {"G", "A", "B", "C", "D", "E", "F", "G"};
    for (int m = 0; m < 72; ++m) {
        QString measure;
        for (int k = 0; k < 16; ++k) {
            measure += note(steps[(m + k) % 8], k % 8 < 3 ? 4 : 5, 1, "16th");
            if (k == 0)
                measure += note("A", 4, 1, "16th", "<chord/>");
        }
        if (m == doubleBar - 1)
            measure += QStringLiteral("<barline location=\"right\"><bar-style>light-light"
                                      "</bar-style></barline>");
        music << measure;
    }
    return score(music, QString(),
                 QStringLiteral("<work><work-title>Long Study</work-title></work>"))
        .replace("<divisions>1</divisions>", "<divisions>4</divisions>");
}

TEST(LongPiece, ALongScoreBecomesALessonWhoseRoutinesEachPassCheck) {
    const QByteArray bytes = longStudy(24);
    QTemporaryDir dir;
    QFile file(dir.path() + QStringLiteral("/study.musicxml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QDir(dir.path()).mkpath(QStringLiteral("data/violin/imported"));
    const QString out = dir.path() + QStringLiteral("/data/violin/imported/study.xml");
    const ToolRun r = run({"import", file.fileName(), "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(report["name"].toString(), QStringLiteral("Long Study"));
    EXPECT_EQ(report["measures"].toInt(), 72);
    EXPECT_EQ(report["notes"].toInt(), 72 * 17);
    const QJsonArray routines = report["routines"].toArray();
    // The first section at the double bar, the rest of 48 measures in two.
    ASSERT_EQ(routines.size(), 3);
    QString lesson;
    int measuresSeen = 0, k = 0;
    for (const QJsonValue& v : routines) {
        const QJsonObject routine = v.toObject();
        ++k;
        EXPECT_EQ(routine["name"].toString(), QStringLiteral("Long Study, section %1").arg(k));
        EXPECT_EQ(routine["file"].toString(),
                  dir.path() + QStringLiteral("/data/violin/imported/study_%1.xml").arg(k));
        EXPECT_TRUE(QFile::exists(routine["file"].toString()));
        EXPECT_LE(QFileInfo(routine["file"].toString()).size(), 4 * 1024 * 1024);
        measuresSeen += routine["measures"].toInt();
        lesson += QStringLiteral("<routine id=\"r%1\" name=\"S\" file=\"violin/imported/"
                                 "study_%1.xml\" bpm=\"%2\" runtime=\"%3\" instrument=\"violin\" "
                                 "fretlimit=\"%4\" minimumEasyFret=\"0\"/>")
                      .arg(k)
                      .arg(routine["bpm"].toInt())
                      .arg(routine["runtime"].toInt())
                      .arg(routine["fretlimit"].toInt());
    }
    EXPECT_EQ(measuresSeen, 72);
    EXPECT_EQ(routines[0].toObject()["measures"].toInt(), 24);
    EXPECT_FALSE(QFile::exists(out));
    QFile content(dir.path() + QStringLiteral("/data/content.xml"));
    ASSERT_TRUE(content.open(QIODevice::WriteOnly));
    content.write(QStringLiteral("<?xml version=\"1.0\"?><content><lesson id=\"i1\" name=\"L\">"
                                 "%1</lesson></content>")
                      .arg(lesson)
                      .toUtf8());
    content.close();
    const ToolRun check = run({"check", dir.path() + QStringLiteral("/data")});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    // The player reads every routine, each under its own 1000 notes.
    for (int routine = 0; routine < 3; ++routine) {
        const ToolRun inspect = run({"inspect", "--data", dir.path() + QStringLiteral("/data"),
                                     "--routine", QString::number(routine)});
        ASSERT_EQ(inspect.exitCode, 0) << inspect.err.toStdString();
        const QJsonArray notes = QJsonDocument::fromJson(inspect.out).object()["notes"].toArray();
        EXPECT_LE(notes.size(), 1000);
        EXPECT_GT(notes.size(), 0);
    }
}

TEST(LongPiece, AWriteThatFailsMidwayLeavesNoNewRoutineAndEveryOtherFileAsItWas) {
    // Sections of 8, 32 and 32 measures: the disk fills up at the second.
    QTemporaryDir dir;
    QFile file(dir.path() + QStringLiteral("/study.musicxml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(longStudy(8));
    file.close();
    const QString free = dir.path() + QStringLiteral("/free");
    QDir().mkpath(free);
    const ToolRun whole = run({"import", file.fileName(), "--out", free + "/study.xml"});
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    const qint64 first = QFileInfo(free + QStringLiteral("/study_1.xml")).size();
    const qint64 second = QFileInfo(free + QStringLiteral("/study_2.xml")).size();
    ASSERT_GT(second, first + 4096);

    // The learner's folder: lessons of their own and an earlier import of the study.
    const QString folder = dir.path() + QStringLiteral("/lessons");
    QDir().mkpath(folder);
    const QMap<QString, QByteArray> before = {
        {QStringLiteral("custom.xml"), "the learner's own lessons"},
        {QStringLiteral("study_1.xml"), "the earlier first section"},
    };
    for (auto it = before.begin(); it != before.end(); ++it) {
        QFile f(folder + QLatin1Char('/') + it.key());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(it.value());
    }
    const ToolRun cut =
        run({"import", file.fileName(), "--out", folder + "/study.xml"}, rlim_t(first + 1024));
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_TRUE(cut.out.isEmpty());
    EXPECT_EQ(cut.err.count('\n'), 1) << cut.err.toStdString();
    EXPECT_TRUE(cut.err.contains("study_2.xml")) << cut.err.toStdString();
    // Every file as it was, hidden ones included: no section new, none half written.
    QMap<QString, QByteArray> after;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        after.insert(it.fileName(), f.readAll());
    }
    EXPECT_EQ(after, before);

    // With room the set replaces the earlier import and leaves the learner's file alone.
    const ToolRun room = run({"import", file.fileName(), "--out", folder + "/study.xml"});
    ASSERT_EQ(room.exitCode, 0) << room.err.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({"custom.xml", "study_1.xml", "study_2.xml", "study_3.xml"}));
    QFile learner(folder + QStringLiteral("/custom.xml"));
    ASSERT_TRUE(learner.open(QIODevice::ReadOnly));
    EXPECT_EQ(learner.readAll(), before[QStringLiteral("custom.xml")]);
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/study_1.xml")).size(), first);
}

} // namespace
} // namespace velmora
