// velmora-tool inspect: what the player makes of one routine, as one JSON object.
#include "controller/PlayerControllerSession.h"
#include "controller/routine/Tuning.h"
#include "model/AppSettings.h"
#include "model/RoutineState.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <string_view>

using namespace velmora;

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "velmora-tool inspect: %s\n", message.toLocal8Bit().constData());
    return 1;
}

QJsonObject entryJson(const ScoreEntry& e) {
    QJsonObject o;
    const std::string_view kind = e.xml.name();
    auto text = [&](const char* name) { return QString::fromUtf8(e.xml.attribute(name).value()); };
    auto number = [&](const char* name) { return e.xml.attribute(name).as_int(0); };
    o["startX"] = e.startX;
    if (kind == "clef") {
        o["kind"] = "clef";
        o["sign"] = text("sign");
        o["line"] = text("line");
        o["octaveChange"] = text("octaveChange");
        o["fifths"] = text("fifths");
    } else if (kind == "time") {
        o["kind"] = "time";
        o["beats"] = text("beats");
        o["type"] = text("type");
        o["symbol"] = text("symbol");
    } else if (kind == "note") {
        o["kind"] = "note";
        o["index"] = number("index");
        o["x"] = number("x");
        o["fret"] = number("fret");
        o["string"] = number("string");
        o["easyFret"] = number("easyFret");
        o["easyString"] = number("easyString");
        const pugi::xml_node chord = e.xml.child("chord");
        o["chordIndex"] = chord ? chord.attribute("index").as_int(0) : 0;
        o["chordFirst"] = chord && std::string_view(chord.attribute("first").value()) == "true";
    } else {
        o["kind"] = "measure";
    }
    return o;
}

QJsonObject noteJson(const RoutineNote& n) {
    QJsonObject o;
    o["x"] = n.x;
    o["step"] = n.step;
    o["acc"] = n.acc;
    o["octave"] = n.octave;
    o["chordIndex"] = n.chordIndex;
    o["type"] = n.type;
    o["dot"] = n.dot;
    o["duration"] = n.duration;
    o["tie"] = n.tie;
    o["fret"] = n.fret;
    o["string"] = n.string;
    o["easyFret"] = n.easyFret;
    o["easyString"] = n.easyString;
    return o;
}

} // namespace

int runInspectCommand(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PlayerControllerSession::silenceQtMessages();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    const auto o = PlayerControllerSession::parse(argc, argv,
                                                  {"data", "lesson", "routine", "alternate-tuning",
                                                   "standard-tuning", "min-fret", "fret-span",
                                                   "tab-octave-change"},
                                                  {"easy-on"});
    if (!o.error.isEmpty())
        return fail(o.error);
    if (!o.positional.isEmpty())
        return fail(QStringLiteral("unexpected argument %1").arg(o.positional.first()));
    if (!o.values.contains("data"))
        return fail(QStringLiteral("--data DIR is required"));
    bool ok = true;
    const int lesson = PlayerControllerSession::wholeOption(o, "lesson", 0, &ok);
    const int routine = PlayerControllerSession::wholeOption(o, "routine", 0, &ok);
    const int minFret = PlayerControllerSession::wholeOption(o, "min-fret", 0, &ok);
    const int span = PlayerControllerSession::wholeOption(o, "fret-span", 3, &ok);
    const int tabOctave = PlayerControllerSession::wholeOption(o, "tab-octave-change", 0, &ok);
    if (!ok)
        return fail(QStringLiteral("a number option is not a whole number"));

    QString error;
    auto session = PlayerControllerSession::open(o.values.value("data"), &error);
    if (!session)
        return fail(error);
    AppSettings::alternateTuning = o.values.value("alternate-tuning", QStringLiteral(""));
    if (o.values.contains("standard-tuning"))
        AppSettings::supportedTunings.append(QStringLiteral("0"), QStringLiteral("Standard"),
                                             o.values.value("standard-tuning"));
    AppSettings::globalMinimumFret = minFret;
    AppSettings::globalFretSpan = span;
    AppSettings::easyOn = o.flags.contains("easy-on");
    AppSettings::globalTabOctaveChange = tabOctave;
    if (!session->load(lesson, routine, false, &error))
        return fail(error);

    const PlayerController& player = session->player();
    QJsonObject out;
    out["bpm"] = RoutineState::bpm;
    out["origBpm"] = RoutineState::origBpm;
    out["stringsNo"] = RoutineState::stringsNo;
    out["stringOffset"] = RoutineState::stringOffset;
    out["fretlimit"] = RoutineState::fretlimit;
    out["divisions"] = RoutineState::divisions;
    out["beats"] = RoutineState::beats;
    out["beatType"] = RoutineState::beatType;
    out["wholeBeats"] = RoutineState::wholeBeats;
    out["duration"] = RoutineState::duration;
    out["ticks"] = player.ticks();
    out["instrument"] = RoutineState::instrument;
    out["tuningFromConfig"] = RoutineState::tuningFromConfig;
    out["easy"] = RoutineState::easy;
    QJsonArray tuning;
    for (const OpenString& s : player.tuning())
        tuning.append(QJsonObject{{"step", s.step}, {"alter", s.alter}, {"octave", s.octave}});
    out["tuning"] = tuning;
    QJsonArray fretNotes;
    for (const auto& string : RoutineState::fretNotes) {
        QJsonArray frets;
        for (const FretNote& f : string)
            frets.append(QJsonObject{{"normal", f.normal}, {"easy", f.easy}});
        fretNotes.append(frets);
    }
    out["fretNotes"] = fretNotes;
    QJsonArray entries;
    for (const ScoreEntry& e : RoutineState::scoreXML)
        entries.append(entryJson(e));
    out["entries"] = entries;
    QJsonArray notes;
    for (const RoutineNote& n : player.notes())
        notes.append(noteJson(n));
    out["notes"] = notes;
    out["mml"] = QString::fromStdString(player.sequenceText());

    const QByteArray json = QJsonDocument(out).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}
