// velmora-tool check DIR: every lesson file and routine of a data folder read as the app
// would; one line "<file>: <problem>" per problem, exit 1 when there is any.
#include "controller/ArchiveImport.h"
#include "controller/LessonTree.h"
#include "routine/RoutineChecker.h"
#include "routine/RoutineOptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <cstdio>

using namespace velmora;

namespace {

struct Checker {
    QString dir;
    QStringList lines;
    QSet<QString> seen;

    void report(const QString& file, const QString& problem) {
        const QString line = file + QStringLiteral(": ") + problem;
        if (!seen.contains(line)) {
            seen.insert(line);
            lines << line;
        }
    }

    // The parsed file, or null after reporting why not; a missing optional file is silent.
    std::shared_ptr<pugi::xml_document> read(const QString& name, bool required) {
        QFile f(dir + QLatin1Char('/') + name);
        if (!f.exists()) {
            if (required)
                report(name, QStringLiteral("missing"));
            return nullptr;
        }
        if (!f.open(QIODevice::ReadOnly)) {
            report(name, QStringLiteral("cannot be read"));
            return nullptr;
        }
        auto parsed = LessonTree::parse(QString::fromUtf8(f.readAll()));
        if (!parsed) {
            report(name, QStringLiteral("not well-formed XML: ") + parsed.error());
            return nullptr;
        }
        return parsed.value();
    }

    void checkRoutine(const QString& lessonFile, const pugi::xml_node& routine) {
        for (const QString& p : RoutineChecker::checkAttributes(routine))
            report(lessonFile, p);
        const QString id = LessonTree::attribute(routine, "id");
        const QString file = LessonTree::attribute(routine, "file");
        if (file.isEmpty()) {
            report(lessonFile, QStringLiteral("routine %1 names no file").arg(id));
            return;
        }
        if (!ArchiveImport::isSafePath(file)) {
            report(lessonFile, QStringLiteral("routine %1 names a file outside the data folder: %2")
                                   .arg(id, file));
            return;
        }
        if (!QFileInfo(dir + QLatin1Char('/') + file).isFile()) {
            report(lessonFile,
                   QStringLiteral("routine %1 names the missing file %2").arg(id, file));
            return;
        }
        auto doc = read(file, true);
        if (!doc)
            return;
        RoutineOptions o;
        o.tuning = LessonTree::attribute(routine, "tuning");
        o.minimumEasyFret = LessonTree::attribute(routine, "minimumEasyFret");
        o.invertStrings = LessonTree::attribute(routine, "invertStrings");
        o.instrument = LessonTree::attribute(routine, "instrument");
        o.fretlimit = LessonTree::attribute(routine, "fretlimit");
        o.tabOctaveChange = LessonTree::attribute(routine, "tabOctaveChange");
        o.octaveChange = LessonTree::attribute(routine, "octaveChange");
        for (const QString& p : RoutineChecker::check(*doc, o))
            report(file, p);
    }

    void checkLessons(const QString& lessonFile, const pugi::xml_node& lessons) {
        for (pugi::xml_node lesson : lessons.children()) {
            if (std::string_view(lesson.name()) != "lesson") {
                report(lessonFile, QStringLiteral("an element <%1> stands among the lessons")
                                       .arg(QString::fromUtf8(lesson.name())));
                continue;
            }
            for (pugi::xml_node routine : lesson.children())
                if (std::string_view(routine.name()) == "routine")
                    checkRoutine(lessonFile, routine);
                else
                    report(lessonFile, QStringLiteral("lesson %1 holds an element <%2>")
                                           .arg(LessonTree::attribute(lesson, "id"),
                                                QString::fromUtf8(routine.name())));
        }
    }
};

} // namespace

int runCheckCommand(int argc, char** argv) {
    if (argc != 2 || std::string_view(argv[1]).rfind("--", 0) == 0) {
        std::fprintf(stderr, "usage: velmora-tool check DIR\n");
        return 2;
    }
    Checker c;
    c.dir = QString::fromLocal8Bit(argv[1]);
    if (!QFileInfo(c.dir).isDir()) {
        std::fprintf(stderr, "velmora-tool check: %s: not a folder\n", argv[1]);
        return 2;
    }
    if (auto content = c.read(QStringLiteral("content.xml"), true))
        c.checkLessons(QStringLiteral("content.xml"), content->document_element());
    for (int n = 2; n <= 10; ++n) {
        const QString name = QStringLiteral("content_%1.xml").arg(n);
        if (auto extra = c.read(name, false))
            c.checkLessons(name, extra->document_element());
    }
    if (auto custom = c.read(QStringLiteral("custom.xml"), false))
        c.checkLessons(QStringLiteral("custom.xml"), LessonTree::customLessons(*custom));
    for (const QString& line : c.lines)
        std::printf("%s\n", line.toLocal8Bit().constData());
    return c.lines.isEmpty() ? 0 : 1;
}
