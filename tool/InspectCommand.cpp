// velmora-tool inspect: what the player makes of one routine, as one JSON object.
#include "RoutineCommandLine.h"
#include "model/RoutineState.h"
#include "routine/Tuning.h"
#include "session/PlayerControllerSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <string_view>

using namespace velmora;

namespace {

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
    const RoutineCommandLine line("inspect", argc, argv, RoutineCommandLine::settingsValueNames,
                                  RoutineCommandLine::settingsFlagNames);
    if (!line.error().isEmpty())
        return line.fail(line.error());
    bool ok = true;
    const int lesson = line.lesson(&ok);
    const int routine = line.routine(&ok);
    const RoutineCommandLine::Settings settings = line.settings(&ok);
    if (!ok)
        return line.fail(QStringLiteral("a number option is not a whole number"));

    QString error;
    auto session = PlayerControllerSession::open(line.data(), &error);
    if (!session)
        return line.fail(error);
    settings.apply();
    if (!session->load(lesson, routine, false, &error))
        return line.fail(error);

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
