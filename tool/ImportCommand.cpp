// velmora-tool import FILE [--part N] [--lesson-name TEXT] --out ROUTINE.xml: a MusicXML score
// made a violin routine (a long one a lesson of routines, OUT_1.xml ...); one JSON object on
// stdout, or one line on stderr and nothing written.
#include "importer/ScoreImport.h"
#include "model/AppSettings.h"
#include "platform/FileSet.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdio>

using namespace velmora;

namespace {
int fail(const QString& message) {
    std::fprintf(stderr, "velmora-tool import: %s\n", qPrintable(message));
    return 1;
}
} // namespace

int runImportCommand(int argc, char** argv) {
    QString file, out;
    ScoreImportOptions options;
    // As the program of --variant would import it.
    if (const InstrumentVariant* variant = InstrumentVariant::find(AppSettings::softwareVariant))
        options.instrument = variant;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        auto value = [&](QString& into) {
            if (i + 1 >= argc)
                return false;
            into = QString::fromLocal8Bit(argv[++i]);
            return true;
        };
        bool ok = true;
        if (arg == QLatin1String("--part"))
            ok = value(options.part);
        else if (arg == QLatin1String("--lesson-name"))
            ok = value(options.name);
        else if (arg == QLatin1String("--out"))
            ok = value(out);
        else if (!arg.startsWith(QLatin1String("--")) && file.isEmpty())
            file = arg;
        else
            return fail(QStringLiteral("unknown argument %1").arg(arg));
        if (!ok)
            return fail(QStringLiteral("%1 needs a value").arg(arg));
    }
    if (file.isEmpty() || out.isEmpty())
        return fail(QStringLiteral(
            "usage: velmora-tool import FILE [--part N] [--lesson-name TEXT] --out ROUTINE.xml"));
    const Result<ImportedLesson> imported = ScoreImport::importFile(file, options);
    if (!imported)
        return fail(imported.error());
    const ImportedLesson& lesson = imported.value();
    const std::size_t count = lesson.routines.size();
    // One routine goes to OUT; a lesson of several to OUT's name with _1, _2 ... before .xml.
    QStringList targets;
    const QString stem =
        out.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) ? out.chopped(4) : out;
    for (std::size_t k = 0; k < count; ++k)
        targets << (count == 1 ? out : QStringLiteral("%1_%2.xml").arg(stem).arg(k + 1));
    // All routines or, on a failure, none: the files it would replace keep their content.
    QList<FileSet::Entry> files;
    for (std::size_t k = 0; k < count; ++k)
        files.append(
            {QFileInfo(targets[qsizetype(k)]).absoluteFilePath(), lesson.routines[k].xml.toUtf8()});
    if (const Status written = FileSet::write(files); !written)
        return fail(written.error());
    auto counts = [](const ImportedRoutine& r) {
        return QJsonObject{{"name", r.name},      {"measures", r.measures},
                           {"notes", r.notes},    {"chords", r.chords},
                           {"bpm", r.bpm},        {"fretlimit", r.fretlimit},
                           {"runtime", r.runtime}};
    };
    QJsonObject json = count == 1 ? counts(lesson.routines.front()) : QJsonObject{};
    json.insert("title", lesson.title);
    json.insert("part", lesson.partId);
    json.insert("leftOut", QJsonArray::fromStringList(lesson.leftOut));
    json.insert("adjusted", QJsonArray::fromStringList(lesson.adjusted));
    if (count > 1) {
        int chords = 0;
        QJsonArray routines;
        for (std::size_t k = 0; k < count; ++k) {
            QJsonObject r = counts(lesson.routines[k]);
            r.insert("file", targets[qsizetype(k)]);
            routines.append(r);
            chords += lesson.routines[k].chords;
        }
        json.insert("name", lesson.name);
        json.insert("measures", lesson.measures());
        json.insert("notes", lesson.notes());
        json.insert("chords", chords);
        json.insert("bpm", lesson.routines.front().bpm);
        json.insert("routines", routines);
    }
    std::fputs(QJsonDocument(json).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    return 0;
}
