// velmora-tool inspect, render and check run as processes on the repository's content.
#include "routine/RoutineProcessor.h"
#include "routine/SequenceBuilder.h"
#include "synth/MmlCompiler.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <map>

namespace velmora {
namespace {

const QString tool = QStringLiteral(VELMORA_TOOL);
// sample is built from this string. Objects in one source file are initialised from top to bottom,
// so the order of these definitions matters.
const QString content = QStringLiteral(VELMORA_CONTENT_DIR);
const QString sample = content + QStringLiteral("/packs/sample");

// The exit code starts at -1, which run also reports for a process that did not exit by itself.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool to its end and returns both streams apart, so a test can tell results from
// messages. The exit code of a crashed process has no meaning in Qt, so it is replaced by -1 and
// cannot pass for success.
ToolRun run(const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Copies files and makes their folders on the way, so an empty folder is not carried over.
// QFile::copy does not overwrite, so the target has to be fresh. It stops at the first failure and
// leaves what was copied so far.
bool copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(path, target))
            return false;
    }
    return true;
}

// The update set as a data folder: its lessons in a content.xml beside its files.
QString updateFolder(const QTemporaryDir& dir) {
    // The folder lives inside the caller's temporary directory and goes away with it, so dir must
    // outlive any use of the path.
    const QString root = dir.path() + QStringLiteral("/update");
    EXPECT_TRUE(copyTree(content + QStringLiteral("/updates/violin/files"), root));
    QFile lessons(content + QStringLiteral("/updates/violin/lessons.xml"));
    EXPECT_TRUE(lessons.open(QIODevice::ReadOnly));
    QFile out(root + QStringLiteral("/content.xml"));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    // The lessons file holds only the lesson entries, and a content.xml needs a single root
    // element around them. The file closes when this function returns, so the text is written out
    // before the tool is started on it.
    out.write(QByteArray("<?xml version=\"1.0\"?><content>") + lessons.readAll() +
              QByteArray("</content>"));
    return root;
}

TEST(ToolCommandLine, HelpAndVersionForTheToolAndEveryCommand) {
    const ToolRun alone = run({});
    // Exit code 2 stands for a wrong command line, and the list of commands then goes to stderr.
    // Asked for with --help, the same list goes to stdout with code 0.
    EXPECT_EQ(alone.exitCode, 2);
    const ToolRun help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.err.isEmpty());
    for (const char* command : {"mml", "inspect", "render", "check", "engrave"}) {
        // Both list every command.
        EXPECT_TRUE(help.out.contains(QByteArray("  ") + command)) << command;
        EXPECT_TRUE(alone.err.contains(QByteArray("  ") + command)) << command;
        for (const char* flag : {"--help", "-h"}) {
            const ToolRun usage = run({QLatin1String(command), QLatin1String(flag)});
            EXPECT_EQ(usage.exitCode, 0) << command << flag;
            EXPECT_TRUE(usage.out.startsWith(QByteArray("usage: velmora-tool ") + command))
                << command << flag << usage.out.toStdString();
            EXPECT_TRUE(usage.err.isEmpty()) << command << usage.err.toStdString();
        }
        const ToolRun version = run({QLatin1String(command), QStringLiteral("--version")});
        EXPECT_EQ(version.exitCode, 0) << command;
        // Only the major version is fixed, so a minor release does not break the test.
        EXPECT_TRUE(version.out.startsWith("velmora-tool 1.")) << command;
    }
    const ToolRun version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("velmora-tool 1."));
    // The settings flags are in the usage of the commands that take them.
    EXPECT_TRUE(
        run({QStringLiteral("engrave"), QStringLiteral("--help")}).out.contains("--easy-on"));
    // An unknown option and an unknown command both end with 2 but give different messages, so a
    // typing mistake can be told from a missing command.
    const ToolRun unknown = run({QStringLiteral("--colour")});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("unknown option")) << unknown.err.toStdString();
    const ToolRun command = run({QStringLiteral("paint")});
    EXPECT_EQ(command.exitCode, 2);
    EXPECT_TRUE(command.err.contains("unknown command")) << command.err.toStdString();
}

TEST(ToolCheck, EverySampleAndUpdateRoutinePasses) {
    const ToolRun s = run({"check", sample});
    EXPECT_EQ(s.exitCode, 0) << s.out.toStdString() << s.err.toStdString();
    // Silence is part of the contract: a line on stdout means a problem, so a sound pack must
    // print none.
    EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();

    QTemporaryDir dir;
    const ToolRun u = run({"check", updateFolder(dir)});
    EXPECT_EQ(u.exitCode, 0) << u.out.toStdString() << u.err.toStdString();
    EXPECT_TRUE(u.out.isEmpty()) << u.out.toStdString();
}

// The length the player computes agrees with the runtime the content states, routine by
// routine, for the sample pack and the update set.
TEST(ContentRoutines, DurationMatchesTheStatedRuntime) {
    // The two sets are laid out differently: the pack keeps its content.xml among the routine
    // files, while the update's lessons.xml sits beside its files folder. Hence two paths.
    struct Pack {
        QString lessons;
        QString files;
    };
    const Pack packs[] = {
        {sample + "/content.xml", sample},
        {content + "/updates/violin/lessons.xml", content + "/updates/violin/files"},
    };
    int checked = 0;
    for (const Pack& pack : packs) {
        QFile f(pack.lessons);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // One wrapper suits both inputs, the bare lesson list and the whole content.xml. By
        // default pugixml skips the XML declaration that then stands inside the new root, and the
        // search below finds routines at any depth.
        const QByteArray text = "<root>" + f.readAll() + "</root>";
        pugi::xml_document lessons;
        ASSERT_TRUE(lessons.load_buffer(text.constData(), std::size_t(text.size())));
        for (const pugi::xpath_node& found : lessons.select_nodes("//routine")) {
            const pugi::xml_node r = found.node();
            const std::string file = (pack.files + '/' + r.attribute("file").value()).toStdString();
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_file(file.c_str())) << file;
            // An attribute that is not there reads as empty text in pugixml, so routines without a
            // tuning or easy fret need no special case here.
            RoutineOptions o;
            o.tuning = r.attribute("tuning").value();
            o.fretlimit = r.attribute("fretlimit").value();
            o.minimumEasyFret = r.attribute("minimumEasyFret").value();
            // The tempo is the routine's own bpm, since the stated runtime holds for that tempo
            // alone. At another tempo the length would differ.
            auto done = RoutineProcessor::process(doc, o, r.attribute("bpm").as_double());
            ASSERT_TRUE(done.ok()) << file;
            // Both sides are whole numbers and must be equal; there is no tolerance for rounding.
            EXPECT_EQ(done.value().duration, r.attribute("runtime").as_int()) << file;
            ++checked;
        }
    }
    // A search that finds no routine would skip the loop and pass, so at least one must have been
    // checked.
    EXPECT_GT(checked, 0);
}

TEST(ToolCheck, ReportsOneLinePerProblemWithTheFile) {
    QTemporaryDir dir;
    const QString root = dir.path();
    QFile c(root + "/content.xml");
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    // Three routines with one fault each: r1 names a file that is well formed but incomplete, r2 a
    // file that is not there, and r3 has a word for its tempo and a file that breaks off.
    c.write("<content><lesson id=\"l1\" name=\"L\">"
            "<routine id=\"r1\" name=\"a\" file=\"a.xml\" bpm=\"60\" fretlimit=\"8\"/>"
            "<routine id=\"r2\" name=\"b\" file=\"gone.xml\" bpm=\"60\" fretlimit=\"8\"/>"
            "<routine id=\"r3\" name=\"c\" file=\"bad.xml\" bpm=\"slow\" fretlimit=\"8\"/>"
            "</lesson></content>");
    // Closing writes the buffered text out; the tool is another process and sees only what has
    // reached the file.
    c.close();
    QFile a(root + "/a.xml");
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("<score-partwise><part><measure width=\"100\"><note><pitch><step>A</step>"
            "<octave>4</octave></pitch><duration>1</duration></note></measure></part>"
            "</score-partwise>");
    a.close();
    QFile bad(root + "/bad.xml");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<score-partwise><part>");
    bad.close();
    // No lesson refers to this file, yet its fault must be reported, so check has to find numbered
    // content files by itself.
    QFile extra(root + "/content_3.xml");
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.write("<content><lesson");
    extra.close();

    const ToolRun r = run({"check", root});
    // Code 1 means the check ran and found problems, unlike the 2 expected at the end for a folder
    // that does not exist.
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts);
    // Looks for a line by its beginning, which leaves the order of the lines and the rest of the
    // wording open.
    auto has = [&](const QString& start) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QString& l) { return l.startsWith(start); });
    };
    EXPECT_TRUE(has("a.xml: no tablature part")) << r.out.toStdString();
    // The second fault in a.xml must be reported too, so check may not stop at the first one it
    // finds in a file.
    EXPECT_TRUE(has("a.xml: no divisions"));
    EXPECT_TRUE(has("content.xml: routine r2 names the missing file gone.xml"));
    EXPECT_TRUE(has("content.xml: routine r3: bpm \"slow\""));
    EXPECT_TRUE(has("bad.xml: not well-formed XML"));
    EXPECT_TRUE(has("content_3.xml: not well-formed XML"));
    // The lines all need the form of a place, a colon and a message, including lines that the
    // checks above do not ask for.
    for (const QString& l : lines)
        EXPECT_TRUE(l.contains(": ")) << l.toStdString();

    EXPECT_EQ(run({"check", root + "/nowhere"}).exitCode, 2);
}

// Damage the app would read wrongly or not at all, each in a fresh copy of the sample pack:
// check names the file and the place, and exits 1.
TEST(ToolCheck, ReportsEachDamageByFileAndPlace) {
    const QString routine = QStringLiteral("violin/open_strings/quarter_notes.xml");
    const struct {
        const char* what;
        QString file;
        QString from; // the first occurrence is replaced
        QString to;
        QString line; // the start of the line check prints
    } cases[] = {
        {"key", routine, "<fifths>0</fifths>", "<fifths>-2147483648</fifths>",
         routine + ": measure 1: fifths \"-2147483648\" is not a key from -7 to 7"},
        {"no pitch", routine, "<pitch><step>G</step><octave>3</octave></pitch>", "",
         routine + ": measure 1, note 1: neither a pitch nor a rest"},
        {"no strings", routine, "<staff-lines>4</staff-lines>", "<staff-lines>0</staff-lines>",
         routine + ": tablature measure 1: staff-lines \"0\" is not a number of strings"},
        {"many strings", routine, "<staff-lines>4</staff-lines>", "<staff-lines>1000</staff-lines>",
         routine + ": tablature measure 1: staff-lines \"1000\" is not a number of strings"},
        {"entity", routine, "<work-title>Open", "<work-title>&bogus; Open",
         routine + ": line 3: the unexpanded entity &bogus; in <work-title>"},
        {"tempo", "content.xml", "bpm=\"72\"", "bpm=\"1e20\"",
         "content.xml: routine v0101: bpm \"1e20\" is not a tempo from 1 to 1000"},
        {"fret limit", "content.xml", "fretlimit=\"8\"", "fretlimit=\"-1\"",
         "content.xml: routine v0101: fretlimit -1 is below 0"},
        {"instrument", "content.xml", "instrument=\"violin\"", "instrument=\"../../x\"",
         "content.xml: routine v0101: instrument \"../../x\" is not an instrument variant"},
        {"text before", "content.xml", "<?xml version=\"1.0\"?>",
         "\xEF\xBB\xBFgarbage <?xml version=\"1.0\"?>",
         "content.xml: text before the first element"},
        {"entity in a name", "content.xml", "name=\"Open Strings\"",
         "name=\"Open &bogus; Strings\"",
         "content.xml: line 3: the unexpanded entity &bogus; in the name of <lesson>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(copyTree(sample, dir.path()));
        QFile file(dir.path() + "/" + c.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        const qsizetype at = text.indexOf(c.from);
        // If the sample no longer contains the text, the case must fail here; otherwise the check
        // would run on an undamaged pack.
        ASSERT_GE(at, 0) << c.from.toStdString();
        text.replace(at, c.from.size(), c.to);
        // The damaged text can be shorter than the original, so the old contents are cleared
        // first.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Writing UTF-8 turns the mark in front of the garbage case back into its three bytes, EF
        // BB BF, so the tool meets a real byte order mark.
        file.write(text.toUtf8());
        file.close();
        const ToolRun r = run({"check", dir.path()});
        EXPECT_EQ(r.exitCode, 1);
        const QStringList lines = QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts);
        // One damage may cause further lines, so it is enough that the expected one is among them.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
            return l.startsWith(c.line);
        })) << r.out.toStdString();
    }
}

TEST(ToolCheck, ReportsAContentFileWithoutLessons) {
    QTemporaryDir dir;
    QFile c(dir.path() + "/content.xml");
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write("<content/>");
    c.close();
    const ToolRun r = run({"check", dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    // The whole output is compared, so this must be the only line. A file can be well-formed XML
    // and still count as a problem.
    EXPECT_EQ(r.out, "content.xml: holds no lesson\n");
}

TEST(ToolInspect, OneJsonObjectWithTheContractsKeysAndTypes) {
    // "Fifths with One Finger": chords on every beat.
    const ToolRun r = run({"inspect", "--data", sample, "--lesson", "6", "--routine", "4"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    QJsonParseError error;
    // Text that does not parse gives an empty object, and the parse error is asserted right after
    // so that the cause shows before any missing key does.
    const QJsonObject o = QJsonDocument::fromJson(r.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    // The tempos are checked apart from the next group because they may have a fraction.
    for (const char* key : {"bpm", "origBpm"})
        EXPECT_TRUE(o[key].isDouble()) << key;
    for (const char* key : {"stringsNo", "stringOffset", "fretlimit", "divisions", "beats",
                            "beatType", "wholeBeats", "duration", "ticks"}) {
        EXPECT_TRUE(o[key].isDouble()) << key;
        // JSON has one number type, and toInt returns 0 for a value that is not whole. So 2.5
        // would compare as 2.5 against 0 and fail, while 4 passes.
        EXPECT_EQ(o[key].toDouble(), double(o[key].toInt())) << key;
    }
    EXPECT_TRUE(o["instrument"].isString());
    EXPECT_TRUE(o["tuningFromConfig"].isBool());
    EXPECT_TRUE(o["easy"].isBool());
    EXPECT_EQ(o["stringsNo"].toInt(), 4);
    EXPECT_EQ(o["origBpm"].toDouble(), 60);
    EXPECT_EQ(o["duration"].toInt(), 25); // the routine's runtime
    const QJsonArray tuning = o["tuning"].toArray();
    ASSERT_EQ(tuning.size(), 4);
    // The strings run from the highest to the lowest: E comes first, and the last one lies in
    // octave 3.
    EXPECT_EQ(tuning[0].toObject()["step"].toString(), "E");
    EXPECT_TRUE(tuning[0].toObject()["alter"].isDouble());
    EXPECT_EQ(tuning[3].toObject()["octave"].toInt(), 3);
    const QJsonArray fretNotes = o["fretNotes"].toArray();
    ASSERT_EQ(fretNotes.size(), 4);
    EXPECT_EQ(fretNotes[0].toArray().size(), o["fretlimit"].toInt());
    // The inner index is the fret. Index 0 is the open E string, so index 1 is a semitone higher,
    // F5. The size checked above makes the last fret listed fretlimit - 1.
    EXPECT_EQ(fretNotes[0].toArray()[1].toObject()["normal"].toString(), "F5");
    const QJsonArray entries = o["entries"].toArray();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries[0].toObject()["kind"].toString(), "clef");
    // Here line is text, and so is beats in the time entry below, although the beats at the top
    // level is a number. A reader of the JSON has to keep the two apart.
    EXPECT_TRUE(entries[0].toObject()["line"].isString());
    EXPECT_EQ(entries[1].toObject()["kind"].toString(), "time");
    EXPECT_TRUE(entries[1].toObject()["beats"].isString());
    EXPECT_EQ(entries[1].toObject()["startX"].toInt(), 32);
    // The order is fixed: clef, time, then the notes, with a measure entry closing the list.
    const QJsonObject firstNote = entries[2].toObject();
    EXPECT_EQ(firstNote["kind"].toString(), "note");
    EXPECT_EQ(firstNote["chordIndex"].toInt(), 1);
    EXPECT_TRUE(firstNote["chordFirst"].toBool());
    for (const char* key : {"index", "x", "fret", "string", "easyFret", "easyString"})
        EXPECT_TRUE(firstNote[key].isDouble()) << key;
    EXPECT_EQ(entries.last().toObject()["kind"].toString(), "measure");
    const QJsonArray notes = o["notes"].toArray();
    ASSERT_FALSE(notes.isEmpty());
    const QJsonObject n = notes[1].toObject();
    // The second note carries chord index 1, the same as the first note entry above: it belongs to
    // the chord and does not start a new one.
    EXPECT_EQ(n["chordIndex"].toInt(), 1);
    EXPECT_TRUE(n["dot"].isBool());
    EXPECT_TRUE(n["tie"].isBool());
    EXPECT_TRUE(n["step"].isString());
    EXPECT_TRUE(n["duration"].isDouble());
    EXPECT_TRUE(o["mml"].toString().endsWith("v3rl8$[o3cro5ararar];"));
}

TEST(ToolInspect, SettingsFlagsReachThePlayer) {
    // Gives no lesson or routine, so the tool must choose one by itself while it applies the
    // settings.
    const ToolRun r = run({"inspect", "--data", sample, "--alternate-tuning", "G3-D4-A4-E5",
                           "--standard-tuning", "A3-E4-A4-E5", "--min-fret", "5", "--easy-on"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o["fretlimit"].toInt(), 24);
    // A tuning given by flag must be reported as not coming from the content.
    EXPECT_FALSE(o["tuningFromConfig"].toBool());
    for (const QJsonValue& e : o["entries"].toArray())
        if (e.toObject()["kind"].toString() == "note" && e.toObject()["string"].toInt() > 0) {
            // Checks only note entries that have a string; an entry without one reads as string 0
            // and has no fret to compare. The fret must respect --min-fret, so an open string,
            // fret 0, is not allowed here.
            EXPECT_GE(e.toObject()["fret"].toInt(), 5);
        }
}

TEST(ToolInspect, BadInputGivesOneLineOnStderrAndNothingOnStdout) {
    QTemporaryDir dir;
    QFile c(dir.path() + "/content.xml");
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    // A sound lesson whose routine file does not exist, so the failure comes from loading the
    // routine and not from reading the content.
    c.write("<content><lesson id=\"l\" name=\"L\"><routine id=\"r\" file=\"missing.xml\" "
            "bpm=\"60\"/></lesson></content>");
    c.close();
    const std::vector<QStringList> cases = {
        {"inspect", "--data", dir.path()},
        {"inspect", "--data", sample, "--routine", "99"},
        {"inspect", "--data", sample, "--min-fret", "low"},
        {"inspect", "--bogus"},
        {"inspect", "--data", dir.path() + "/none"},
    };
    for (const QStringList& args : cases) {
        const ToolRun r = run(args);
        EXPECT_NE(r.exitCode, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(' ').toStdString();
        // Exactly one line feed means one complete line, with no usage text or second message
        // after it.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
    EXPECT_TRUE(run(cases[0]).err.contains("missing.xml: missing"));
}

// Compares two paths to the same times. The ticks come from compiling the text that inspect
// prints, the seconds from the events that render prints, and the tempo given here links the two.
TEST(ToolRender, PlayNotesSoundAtTheirTickPositionAndNextNotesAQuarterEarlier) {
    // "Single Strings and Pairs": single notes, double stops and rests.
    const QStringList where = {"--data", sample, "--lesson", "6", "--routine", "1"};
    const ToolRun inspect = run(QStringList{"inspect"} + where);
    ASSERT_EQ(inspect.exitCode, 0);
    const QJsonObject o = QJsonDocument::fromJson(inspect.out).object();
    const auto compiled = synth::compileMml(o["mml"].toString().toStdString());
    ASSERT_TRUE(compiled.ok());
    // Maps a note's number to the tick at which it sounds. Only play triggers go in; the codes
    // that announce a coming note are left out, as their time is derived from the play tick
    // further down.
    std::map<std::int64_t, std::int64_t> playTick;
    for (const auto& track : compiled.sequence()->tracks)
        for (const auto& e : track.events)
            if (e.trigger && !TriggerCode::decode(*e.trigger).next)
                playTick[TriggerCode::decode(*e.trigger).note] = e.start;
    // With no triggers the size checks at the end would compare 0 with 0 and pass.
    ASSERT_FALSE(playTick.empty());

    // Must agree with the text after --bpm below, which is written out by hand.
    const double bpm = 100;
    QTemporaryDir dir;
    const ToolRun r =
        run(QStringList{"render"} + where +
            QStringList{"--bpm", "100", "--events", "--wav", dir.path() + "/out.wav"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A WAV file with the plain header and no samples is 44 bytes long, so anything above that
    // holds sound.
    EXPECT_GT(QFileInfo(dir.path() + "/out.wav").size(), 44);
    // A quarter has 480 ticks. At 100 BPM it lasts 0.6 s, which makes a tick 1.25 ms.
    const double secondsPerTick = 60.0 / bpm / 480.0;
    std::map<std::int64_t, int> plays, nexts;
    int completes = 0;
    double lastProgress = -1, completeAt = 0, progressOneAt = -1;
    // The events come as one JSON object a line; the empty piece after the last line feed is
    // skipped.
    for (const QByteArray& line : r.out.split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject e = QJsonDocument::fromJson(line).object();
        const QString event = e["event"].toString();
        const double t = e["t"].toDouble();
        if (event == "PLAY_NOTE" || event == "NEXT_NOTE") {
            const std::int64_t k = e["note"].toInt();
            // Has to come before the lookup below, because operator[] on a map would add an
            // unknown note at tick 0 and spoil the size checks.
            ASSERT_TRUE(playTick.count(k)) << k;
            // A note at tick 960 is due at 1.2 s, and its announcement one quarter earlier, at 0.6
            // s.
            const double expected =
                playTick[k] * secondsPerTick - (event == "NEXT_NOTE" ? 60.0 / bpm : 0.0);
            EXPECT_NEAR(t, expected, 0.001) << event.toStdString() << " " << k;
            ++(event == "PLAY_NOTE" ? plays : nexts)[k];
        } else if (event == "PROGRESS") {
            const double v = e["value"].toDouble();
            // Progress may pause but not go back. Starting from -1 lets a first value of 0 pass.
            EXPECT_GE(v, lastProgress);
            lastProgress = v;
            // Keeps the first moment at which progress is full, as later events may repeat the
            // value.
            if (v >= 1 && progressOneAt < 0)
                progressOneAt = t;
        } else if (event == "COMPLETE") {
            ++completes;
            completeAt = t;
        }
    }
    // Unknown notes were refused in the loop, so equal sizes mean that the same notes appear on
    // both sides and none was left out. The loop below then rules out repeats of the play events.
    EXPECT_EQ(plays.size(), playTick.size());
    EXPECT_EQ(nexts.size(), playTick.size());
    for (const auto& [k, n] : plays)
        EXPECT_EQ(n, 1) << k;
    EXPECT_EQ(completes, 1);
    // The end is announced 0.2 s after progress has become full, not together with it.
    EXPECT_NEAR(completeAt - progressOneAt, 0.2, 0.01);
    // The ticks in this object are sixteenths, not the 480 to a quarter used above: a quarter is
    // 60 / bpm seconds, so a sixteenth is 15 / bpm. With 16 ticks at 100 BPM progress would be
    // full at 2.4 s.
    EXPECT_NEAR(progressOneAt, o["ticks"].toInt() * 15.0 / bpm, 0.001);
}

} // namespace
} // namespace velmora
