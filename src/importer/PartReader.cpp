#include "importer/PartReader.h"

#include "importer/ImportTunables.h"
#include "importer/NoteValues.h"
#include "importer/RestSpelling.h"
#include "importer/TickGrid.h"
#include "importer/Transposition.h"
#include "routine/NoteNames.h"
#include "synth/SynthTunables.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace velmora::importer {

using namespace import_config;

namespace {

QString text(const pugi::xml_node& node) {
    return QString::fromUtf8(node.child_value()).trimmed();
}

QString childText(const pugi::xml_node& node, const char* name) {
    return text(node.child(name));
}

long long whole(const QString& t, long long fallback = 0) {
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::abs(d) > 1e12)
        return fallback;
    return (long long)std::llround(d);
}

// The names a part of the instrument goes by, and its General MIDI program (from 1).
struct PartNames {
    QStringList names;
    int program;
};
PartNames partNamesOf(const QString& instrument) {
    const QString name = instrument.toLower();
    if (name == QLatin1String("viola"))
        return {{QStringLiteral("viola")}, 42};
    if (name == QLatin1String("cello"))
        return {{QStringLiteral("cello")}, 43};
    if (name == QLatin1String("double bass"))
        return {{QStringLiteral("double bass"), QStringLiteral("contrabass"),
                 QStringLiteral("string bass"), QStringLiteral("bass")},
                44};
    if (name == QLatin1String("fiddle"))
        return {{QStringLiteral("fiddle"), QStringLiteral("violin")}, 41};
    return {{QStringLiteral("violin")}, 41};
}

bool isInstrument(const pugi::xml_node& scorePart, const PartNames& wanted) {
    auto has = [&wanted](const QString& t) {
        for (const QString& n : wanted.names)
            if (t.contains(n, Qt::CaseInsensitive))
                return true;
        return false;
    };
    if (has(childText(scorePart, "part-name")))
        return true;
    for (pugi::xml_node i : scorePart.children("score-instrument"))
        if (has(childText(i, "instrument-name")))
            return true;
    for (pugi::xml_node m : scorePart.children("midi-instrument"))
        if (whole(childText(m, "midi-program")) == wanted.program)
            return true;
    return false;
}

// What the routine format does not carry, counted as it is met.
struct LeftOut {
    int otherVoices = 0;
    int graces = 0;
    int overlapping = 0;
    int cues = 0;
    int splitChords = 0;
    int gridMoved = 0;
    int doubling = 0;   // a transposition's doubling that notes were under: -1 below, 1 above
    QString laterVoice; // the voice kept when the first has no notes
    QSet<QString> kinds;

    // What was kept, but changed to fit the player.
    QStringList adjusted() const {
        QStringList out;
        if (!laterVoice.isEmpty())
            out << QStringLiteral("the notes of voice %1 (voice 1 has none)").arg(laterVoice);
        if (cues > 0)
            out << QStringLiteral("%1 cue notes as rests").arg(cues);
        if (splitChords > 0)
            out << QStringLiteral("%1 chords of three or four notes played as the violin plays "
                                  "them (the low notes, then the high pair)")
                       .arg(splitChords);
        if (gridMoved > 0)
            out << QStringLiteral("%1 notes and rests on the player's grid of 1/1920 of a whole "
                                  "note (their onsets rounded to the nearest)")
                       .arg(gridMoved);
        return out;
    }

    QStringList list() const {
        QStringList out;
        if (otherVoices > 0)
            out << QStringLiteral("%1 notes of other voices").arg(otherVoices);
        if (graces > 0)
            out << QStringLiteral("%1 grace notes").arg(graces);
        if (overlapping > 0)
            out << QStringLiteral("%1 overlapping notes").arg(overlapping);
        if (doubling != 0)
            out << QStringLiteral("the doubling an octave %1 (the notes played once)")
                       .arg(doubling < 0 ? QStringLiteral("below") : QStringLiteral("above"));
        for (const char* k : {"lyrics", "dynamics", "articulations", "ornaments", "fermatas",
                              "slurs", "fingerings and bowings", "D.S./coda jumps", "microtones"})
            if (kinds.contains(QString::fromLatin1(k)))
                out << QString::fromLatin1(k);
        return out;
    }
};

// A written sign of a note moved to another letter: the sign of its sounding alteration when
// the file's sign was its written one, none when the file's sign said something else; signs
// other than the five (quarter tones, ...) kept.
QString soundingSign(const QString& sign, int writtenAlter, int soundingAlter) {
    static const QStringList kSigns{"flat-flat", "flat", "natural", "sharp", "double-sharp"};
    int shown = int(kSigns.indexOf(sign)) - 2;
    if (sign == QLatin1String("sharp-sharp"))
        shown = 2;
    else if (sign == QLatin1String("double-flat"))
        shown = -2;
    else if (shown < -2)
        return sign;
    return shown == writtenAlter ? kSigns[soundingAlter + 2] : QString();
}

bool isJumpWord(const QString& words) {
    const QString w = words.toLower();
    for (const char* k : {"d.s.", "d.c.", "dal segno", "da capo", "coda", "fine", "segno"})
        if (w.contains(QLatin1String(k)))
            return true;
    return false;
}

void noteSound(const pugi::xml_node& sound, std::optional<double>& tempo, LeftOut& left) {
    if (!sound)
        return;
    for (const char* a : {"dacapo", "dalsegno", "tocoda", "coda", "segno", "fine"})
        if (sound.attribute(a))
            left.kinds.insert(QStringLiteral("D.S./coda jumps"));
    if (!tempo && sound.attribute("tempo")) {
        const double t = sound.attribute("tempo").as_double(0);
        if (t > 0 && std::isfinite(t))
            tempo = t;
    }
}

void noteDirection(const pugi::xml_node& direction, std::optional<double>& tempo, LeftOut& left) {
    // The sound's tempo is what plays; the metronome mark only when there is none.
    noteSound(direction.child("sound"), tempo, left);
    for (pugi::xml_node type : direction.children("direction-type")) {
        for (pugi::xml_node c : type.children()) {
            const char* n = c.name();
            if (!std::strcmp(n, "dynamics") || !std::strcmp(n, "wedge"))
                left.kinds.insert(QStringLiteral("dynamics"));
            else if (!std::strcmp(n, "segno") || !std::strcmp(n, "coda"))
                left.kinds.insert(QStringLiteral("D.S./coda jumps"));
            else if (!std::strcmp(n, "words") && isJumpWord(text(c)))
                left.kinds.insert(QStringLiteral("D.S./coda jumps"));
            else if (!std::strcmp(n, "metronome") && !tempo) {
                const double perMinute = whole(childText(c, "per-minute"), 0);
                double unit = NoteValues::quarters(childText(c, "beat-unit"));
                if (c.child("beat-unit-dot"))
                    unit *= 1.5;
                if (perMinute > 0 && unit > 0)
                    tempo = perMinute * unit;
            }
        }
    }
}

void noteNotations(const pugi::xml_node& note, LeftOut& left) {
    if (note.child("lyric"))
        left.kinds.insert(QStringLiteral("lyrics"));
    for (pugi::xml_node n : note.children("notations")) {
        if (n.child("articulations"))
            left.kinds.insert(QStringLiteral("articulations"));
        if (n.child("ornaments"))
            left.kinds.insert(QStringLiteral("ornaments"));
        if (n.child("fermata"))
            left.kinds.insert(QStringLiteral("fermatas"));
        if (n.child("slur"))
            left.kinds.insert(QStringLiteral("slurs"));
        if (n.child("dynamics"))
            left.kinds.insert(QStringLiteral("dynamics"));
        if (n.child("technical"))
            left.kinds.insert(QStringLiteral("fingerings and bowings"));
    }
}

std::vector<int> endingNumbers(const QString& t) {
    std::vector<int> out;
    QString digits;
    for (QChar c : t + QLatin1Char(' ')) {
        if (c.isDigit()) {
            digits += c;
        } else if (!digits.isEmpty()) {
            out.push_back(digits.left(3).toInt());
            digits.clear();
        }
    }
    return out;
}

void readBarline(const pugi::xml_node& barline, RepeatMarks& marks) {
    const QString style = childText(barline, "bar-style");
    if (style == QLatin1String("light-light") || style == QLatin1String("light-heavy") ||
        style == QLatin1String("heavy-light") || style == QLatin1String("heavy-heavy")) {
        if (QString::fromUtf8(barline.attribute("location").value()) == QLatin1String("left"))
            marks.sectionStart = true;
        else
            marks.sectionEnd = true;
    }
    if (pugi::xml_node repeat = barline.child("repeat")) {
        const QString direction = QString::fromUtf8(repeat.attribute("direction").value());
        if (direction == QLatin1String("forward"))
            marks.forward = true;
        else if (direction == QLatin1String("backward"))
            marks.backwardTimes =
                std::clamp(repeat.attribute("times").as_int(2), 1, kMostRepeatTimes);
    }
    if (pugi::xml_node ending = barline.child("ending")) {
        const QString type = QString::fromUtf8(ending.attribute("type").value());
        if (type == QLatin1String("start"))
            marks.endingNumbers =
                endingNumbers(QString::fromUtf8(ending.attribute("number").value()));
        else if (type == QLatin1String("stop") || type == QLatin1String("discontinue"))
            marks.endingEnds = true;
    }
}

// One note as the file gives it, before the voice is made whole.
struct RawNote {
    ImportNote note;
    bool firstVoice = false;
};

class Reader {
public:
    Reader(const pugi::xml_node& part, ImportedPart& out, bool wholeChords)
        : _part(part), _out(out), _wholeChords(wholeChords) {}

    Status run() {
        if (const Status s = chooseDivisions(); !s)
            return s;
        chooseVoice();
        TimeState time;
        ClefState clef;
        long long divisions = 1;
        bool first = true;
        for (pugi::xml_node m : _part.children("measure")) {
            ImportMeasure measure;
            measure.number = QString::fromUtf8(m.attribute("number").value());
            if (measure.number.isEmpty())
                measure.number = QString::number(_out.measures.size() + 1);
            measure.implicit =
                QString::fromUtf8(m.attribute("implicit").value()) == QLatin1String("yes");
            if (int(_out.measures.size()) >= kMostMeasures)
                return Status::failure(
                    QStringLiteral("the part has more than %1 measures").arg(kMostMeasures));
            std::vector<RawNote> raw;
            long long cursor = 0, longest = 0, lastOnset = 0;
            for (pugi::xml_node c : m.children()) {
                const char* name = c.name();
                if (!std::strcmp(name, "attributes")) {
                    if (pugi::xml_node d = c.child("divisions")) {
                        divisions = std::max<long long>(1, whole(text(d), 1));
                        if (divisions > kLargestDivisions || _unit % divisions != 0)
                            return Status::failure(QStringLiteral("measure %1: divisions %2 "
                                                                  "cannot be read")
                                                       .arg(measure.number, text(d)));
                    }
                    if (pugi::xml_node key = c.child("key"); key && key.child("fifths"))
                        _fifths =
                            int(std::clamp<long long>(whole(childText(key, "fifths")), -7, 7));
                    if (pugi::xml_node t = c.child("time"); t && t.child("beats")) {
                        // A composite signature ("2+2+3") counts its groups' beats.
                        const QStringList parts = childText(t, "beats").split(QLatin1Char('+'));
                        time.groups.clear();
                        long long beats = 0;
                        for (const QString& part : parts)
                            time.groups.push_back(
                                int(std::clamp<long long>(whole(part, 1), 1, 64)));
                        for (int g : time.groups)
                            beats += g;
                        if (time.groups.size() < 2)
                            time.groups.clear();
                        time.beats = int(std::clamp<long long>(
                            time.groups.empty() ? whole(childText(t, "beats"), 4) : beats, 1, 64));
                        time.beatType = int(whole(childText(t, "beat-type"), 4));
                        if (time.beatType < 1 || time.beatType > 64 ||
                            (time.beatType & (time.beatType - 1)) != 0)
                            return Status::failure(QStringLiteral("measure %1: the time "
                                                                  "signature %2/%3 cannot be "
                                                                  "read")
                                                       .arg(measure.number)
                                                       .arg(time.beats)
                                                       .arg(childText(t, "beat-type")));
                        time.symbol = QString::fromUtf8(t.attribute("symbol").value());
                        if (time.symbol != QLatin1String("common") &&
                            time.symbol != QLatin1String("cut"))
                            time.symbol.clear();
                    }
                    if (const std::optional<Transposition> t = Transposition::of(c))
                        _transposition = *t;
                    for (pugi::xml_node cl : c.children("clef")) {
                        if (cl.attribute("number") && cl.attribute("number").as_int() != 1)
                            continue;
                        const QString sign = childText(cl, "sign");
                        if (sign == QLatin1String("G") || sign == QLatin1String("F") ||
                            sign == QLatin1String("C")) {
                            clef.sign = sign;
                            clef.line = int(std::clamp<long long>(
                                whole(childText(cl, "line"), sign == QLatin1String("G")   ? 2
                                                             : sign == QLatin1String("F") ? 4
                                                                                          : 3),
                                1, 5));
                            clef.octaveChange = int(std::clamp<long long>(
                                whole(childText(cl, "clef-octave-change")), -1, 1));
                        }
                    }
                } else if (!std::strcmp(name, "note")) {
                    if (c.child("grace")) {
                        ++_left.graces;
                        continue;
                    }
                    const bool cue = bool(c.child("cue"));
                    const Result<long long> d = step(c, divisions, time, measure.number);
                    if (!d)
                        return Status::failure(d.error());
                    RawNote r;
                    ImportNote& n = r.note;
                    n.chord = bool(c.child("chord"));
                    n.duration = d.value();
                    if (n.chord) {
                        n.onset = lastOnset;
                    } else {
                        n.onset = cursor;
                        lastOnset = cursor;
                        cursor += n.duration;
                    }
                    longest = std::max(longest, cursor);
                    const QString voice = childText(c, "voice");
                    const QString staff = childText(c, "staff");
                    r.firstVoice = (voice.isEmpty() ? QStringLiteral("1") : voice) == _voice &&
                                   (staff.isEmpty() || staff == QLatin1String("1"));
                    if (const Result<bool> read = readNote(c, n, measure.number); !read)
                        return Status::failure(read.error());
                    else if (!read.value())
                        continue;
                    if (cue) {
                        // Its time stays in the measure, as a rest.
                        if (r.firstVoice && !n.rest && !n.chord)
                            ++_left.cues;
                        continue;
                    }
                    if (!r.firstVoice) {
                        if (!n.rest)
                            ++_left.otherVoices;
                        continue;
                    }
                    noteNotations(c, _left);
                    if (n.duration > 0) {
                        if (++_notesRead > kMostUnfoldedNotes)
                            return Status::failure(QStringLiteral("the part has more than %1 "
                                                                  "notes")
                                                       .arg(kMostUnfoldedNotes));
                        raw.push_back(r);
                    }
                } else if (!std::strcmp(name, "backup")) {
                    const Result<long long> d = step(c, divisions, time, measure.number);
                    if (!d)
                        return Status::failure(d.error());
                    cursor = std::max<long long>(0, cursor - d.value());
                } else if (!std::strcmp(name, "forward")) {
                    const Result<long long> d = step(c, divisions, time, measure.number);
                    if (!d)
                        return Status::failure(d.error());
                    cursor += d.value();
                    longest = std::max(longest, cursor);
                } else if (!std::strcmp(name, "barline")) {
                    readBarline(c, measure.repeat);
                } else if (!std::strcmp(name, "direction")) {
                    noteDirection(c, _out.tempo, _left);
                } else if (!std::strcmp(name, "sound")) {
                    noteSound(c, _out.tempo, _left);
                }
            }
            measure.fifths = _transposition.keyOf(_fifths);
            measure.time = time;
            measure.clef = clef;
            const long long full = fullLength(time);
            if (longest > kLongestValueMeasures * full)
                return Status::failure(QStringLiteral("measure %1 holds more than %2 measures of "
                                                      "%3/%4")
                                           .arg(measure.number)
                                           .arg(kLongestValueMeasures)
                                           .arg(time.beats)
                                           .arg(time.beatType));
            measure.length = raw.empty() && longest == 0 ? full : longest;
            measure.implicit = measure.implicit || (first && measure.length < full);
            if (const Status s = makeVoice(measure, raw, full); !s)
                return s;
            _notesKept += static_cast<long long>(measure.notes.size());
            if (_notesKept > kMostUnfoldedNotes)
                return Status::failure(
                    QStringLiteral("the part has more than %1 notes").arg(kMostUnfoldedNotes));
            _out.measures.push_back(std::move(measure));
            first = false;
        }
        if (_out.measures.empty())
            return Status::failure(QStringLiteral("the part has no measures"));
        _out.divisions = _unit;
        _out.leftOut = _left.list();
        _out.adjusted = _left.adjusted();
        return Status::success();
    }

private:
    // One division value for the whole part: a multiple of every divisions of the file that
    // also times every measure of every time signature in whole units.
    Status chooseDivisions() {
        long long unit = 1;
        for (const pugi::xpath_node& d : _part.select_nodes("measure/attributes/divisions")) {
            const long long v = whole(text(d.node()), 0);
            if (v < 1 || v > kLargestDivisions)
                return Status::failure(
                    QStringLiteral("divisions \"%1\" is not a number of units per quarter note")
                        .arg(text(d.node())));
            unit = std::lcm(unit, v);
            if (unit > kLargestDivisions)
                return Status::failure(QStringLiteral("the note values are too fine to time"));
        }
        // Room for 128th notes (and dotted 64ths) and for compound beats; when units are finer
        // than the player's ticks, room for the ticks too, to round onsets to.
        unit = std::lcm(unit, 32LL);
        if (synth::config::kTicksPerQuarter % unit != 0)
            unit = std::lcm(unit, (long long)synth::config::kTicksPerQuarter);
        if (unit > kLargestDivisions)
            return Status::failure(QStringLiteral("the note values are too fine to time"));
        _unit = unit;
        return Status::success();
    }

    // The first voice of the first staff, or, when it has no notes, the lowest voice that has.
    void chooseVoice() {
        std::optional<int> lowest;
        for (const pugi::xpath_node& x : _part.select_nodes("measure/note[pitch]")) {
            const pugi::xml_node note = x.node();
            const QString staff = childText(note, "staff");
            if (note.child("grace") || note.child("cue") ||
                (!staff.isEmpty() && staff != QLatin1String("1")))
                continue;
            const QString voice = childText(note, "voice");
            if (voice.isEmpty() || voice == QLatin1String("1"))
                return;
            bool number = false;
            const int v = voice.toInt(&number);
            if (number && v > 0 && (!lowest || v < *lowest))
                lowest = v;
        }
        if (lowest) {
            _voice = QString::number(*lowest);
            _left.laterVoice = _voice;
        }
    }

    // A chord of three or more notes as the violin plays it: the lowest note (of four, the
    // lowest two) for a sixteenth, or half the chord when it is shorter, then the highest two
    // for the rest of its time.
    void splitChord(std::vector<ImportNote>& voice, std::size_t first, std::size_t end,
                    std::vector<ImportNote>& out) {
        std::vector<ImportNote> notes(voice.begin() + std::ptrdiff_t(first),
                                      voice.begin() + std::ptrdiff_t(end));
        std::stable_sort(notes.begin(), notes.end(), [](const ImportNote& a, const ImportNote& b) {
            return a.pitch() < b.pitch();
        });
        const long long d = notes.front().duration, onset = notes.front().onset;
        const long long lead = d >= _unit / 2 ? _unit / 4 : d / 2;
        const std::size_t high = notes.size() - 2;
        auto part = [&](std::size_t from, std::size_t to, long long at, long long length) {
            for (std::size_t k = from; k < to; ++k) {
                ImportNote n = notes[k];
                n.chord = k != from;
                n.onset = at;
                n.duration = length;
                n.type.clear();
                n.dots = 0;
                if (at == onset)
                    n.tieStart = false;
                else
                    n.tieStop = false;
                out.push_back(n);
            }
        };
        if (lead > 0)
            part(0, high, onset, lead);
        part(high, notes.size(), onset + lead, d - lead);
        ++_left.splitChords;
    }

    long long fullLength(const TimeState& t) const { return 4 * _unit * t.beats / t.beatType; }

    // The duration of a note, backup or forward in the part's units, at least 0; refused when
    // longer than kLongestValueMeasures measures, before any product could overflow.
    Result<long long> step(const pugi::xml_node& c, long long divisions, const TimeState& time,
                           const QString& measure) const {
        const QString given = childText(c, "duration");
        const long long d = std::max<long long>(0, whole(given));
        const long long scale = _unit / divisions;
        if (d > kLongestValueMeasures * fullLength(time) / scale)
            return Result<long long>::failure(
                QStringLiteral("measure %1: a %2 of %3 divisions is longer than %4 measures")
                    .arg(measure, QString::fromUtf8(c.name()), given)
                    .arg(kLongestValueMeasures));
        return Result<long long>::success(d * scale);
    }

    // Reads a note's pitch or rest and its notation; false for a note the routine cannot
    // carry (unpitched, no letter), a failure for a value that is no number.
    Result<bool> readNote(const pugi::xml_node& c, ImportNote& n, const QString& measure) {
        if (pugi::xml_node rest = c.child("rest")) {
            n.rest = true;
            n.measureRest =
                QString::fromUtf8(rest.attribute("measure").value()) == QLatin1String("yes");
        } else if (pugi::xml_node pitch = c.child("pitch")) {
            n.step = childText(pitch, "step");
            if (NoteNames::letterPosition(n.step.toLatin1().constData()) < 0)
                return Result<bool>::success(false);
            const double alter = pitch.child("alter").text().as_double(0);
            if (!std::isfinite(alter))
                return Result<bool>::failure(
                    QStringLiteral("measure %1: the alter \"%2\" is not a number")
                        .arg(measure, childText(pitch, "alter")));
            if (alter != std::round(alter))
                _left.kinds.insert(QStringLiteral("microtones"));
            const Transposition::Pitch written{
                n.step, int(std::clamp(std::round(alter), -2.0, 2.0)),
                int(std::clamp<long long>(whole(childText(pitch, "octave")), -10, 20))};
            const Transposition::Pitch sounding = _transposition.apply(written, _fifths);
            n.step = sounding.step;
            n.alter = sounding.alter;
            n.octave = std::clamp(sounding.octave, 0, 9);
            if (_transposition.doubling != 0)
                _left.doubling = _transposition.doubling;
            n.accidental = childText(c, "accidental");
            if (sounding.step != written.step)
                n.accidental = soundingSign(n.accidental, written.alter, n.alter);
        } else {
            return Result<bool>::success(false); // unpitched
        }
        n.type = childText(c, "type");
        n.dots = int(std::distance(c.children("dot").begin(), c.children("dot").end()));
        if (pugi::xml_node tm = c.child("time-modification")) {
            n.tupletActual = int(whole(childText(tm, "actual-notes")));
            n.tupletNormal = int(whole(childText(tm, "normal-notes")));
            if (n.tupletActual < 1 || n.tupletNormal < 1 || n.tupletActual > 64 ||
                n.tupletNormal > 64)
                n.tupletActual = n.tupletNormal = 0;
        }
        for (pugi::xml_node tie : c.children("tie")) {
            const QString t = QString::fromUtf8(tie.attribute("type").value());
            n.tieStart = n.tieStart || t == QLatin1String("start");
            n.tieStop = n.tieStop || t == QLatin1String("stop");
        }
        return Result<bool>::success(true);
    }

    static ImportNote restOf(long long onset, long long duration) {
        ImportNote r;
        r.rest = true;
        r.onset = onset;
        r.duration = duration;
        return r;
    }

    // A gap in the voice, as rests spelled by the metre (a pickup is the end of a measure).
    void fillGap(std::vector<ImportNote>& voice, long long from, long long to,
                 const ImportMeasure& measure, long long full) const {
        const long long lead = measure.length < full ? full - measure.length : 0;
        for (const auto& [onset, length] : RestSpelling::rests(from, to, measure.time, _unit, lead))
            voice.push_back(restOf(onset, length));
    }

    // The first voice made whole: rests in its gaps and up to the measure's end, overlapping
    // notes dropped, and every value the player cannot time split into tied pieces.
    Status makeVoice(ImportMeasure& measure, const std::vector<RawNote>& raw, long long full) {
        std::vector<ImportNote> voice;
        long long expected = 0;
        bool keptLead = false;
        for (const RawNote& r : raw) {
            const ImportNote& n = r.note;
            if (n.chord) {
                if (keptLead && !voice.empty() && !voice.back().rest) {
                    ImportNote member = n;
                    member.duration = voice.back().duration;
                    member.onset = voice.back().onset;
                    member.type = voice.back().type;
                    member.dots = voice.back().dots;
                    member.tupletActual = voice.back().tupletActual;
                    member.tupletNormal = voice.back().tupletNormal;
                    voice.push_back(member);
                }
                continue;
            }
            if (n.onset < expected) {
                ++_left.overlapping;
                keptLead = false;
                continue;
            }
            if (n.onset > expected)
                fillGap(voice, expected, n.onset, measure, full);
            voice.push_back(n);
            keptLead = true;
            expected = n.onset + n.duration;
        }
        if (voice.empty()) {
            ImportNote rest = restOf(0, measure.length);
            rest.measureRest = measure.length == full;
            voice.push_back(rest);
        } else if (expected < measure.length) {
            fillGap(voice, expected, measure.length, measure, full);
        }
        if (voice.size() == 1 && voice[0].rest && voice[0].duration == full)
            voice[0].measureRest = true;

        // Chords of three or more notes become two events.
        std::vector<ImportNote> played;
        played.reserve(voice.size());
        for (std::size_t i = 0; i < voice.size();) {
            std::size_t end = i + 1;
            while (end < voice.size() && voice[end].chord)
                ++end;
            if (end - i >= 3 && !voice[i].rest && !_wholeChords)
                splitChord(voice, i, end, played);
            else
                played.insert(played.end(), voice.begin() + std::ptrdiff_t(i),
                              voice.begin() + std::ptrdiff_t(end));
            i = end;
        }
        voice = std::move(played);

        // Onsets between the player's ticks move to the nearest.
        if (synth::config::kTicksPerQuarter % _unit != 0) {
            for (ImportNote& n : voice)
                if (n.type.isEmpty() && !n.measureRest)
                    nameValue(n);
            if (const Status s = TickGrid::place(voice, measure.length, _unit, _left.gridMoved); !s)
                return Status::failure(
                    QStringLiteral("measure %1: %2").arg(measure.number, s.error()));
        }

        // Values the sequence cannot time become tied pieces (rests: several rests).
        for (std::size_t i = 0; i < voice.size();) {
            std::size_t end = i + 1;
            while (end < voice.size() && voice[end].chord)
                ++end;
            ImportNote& lead = voice[i];
            // A whole-measure rest stays one rest in any metre (the player times it in
            // pieces).
            if (NoteValues::exact(lead.duration, _unit) || lead.measureRest) {
                if (!lead.measureRest && !lead.rest && lead.type.isEmpty())
                    nameValue(lead);
                for (std::size_t k = i; k < end; ++k) {
                    if (voice[k].type.isEmpty() && !voice[k].measureRest)
                        nameValue(voice[k]);
                    measure.notes.push_back(voice[k]);
                }
                i = end;
                continue;
            }
            const std::vector<long long> pieces = NoteValues::split(lead.duration, _unit);
            if (pieces.empty())
                return Status::failure(
                    QStringLiteral("measure %1: a note value of %2/%3 of a quarter note cannot "
                                   "be played exactly")
                        .arg(measure.number)
                        .arg(lead.duration)
                        .arg(_unit));
            long long onset = lead.onset;
            for (std::size_t p = 0; p < pieces.size(); ++p) {
                for (std::size_t k = i; k < end; ++k) {
                    ImportNote piece = voice[k];
                    piece.duration = pieces[p];
                    piece.onset = onset;
                    piece.measureRest = false;
                    piece.type.clear();
                    piece.dots = 0;
                    if (!piece.rest) {
                        piece.tieStop = p == 0 ? voice[k].tieStop : true;
                        piece.tieStart = p + 1 == pieces.size() ? voice[k].tieStart : true;
                        if (p > 0)
                            piece.accidental.clear();
                    }
                    nameValue(piece);
                    measure.notes.push_back(piece);
                }
                onset += pieces[p];
            }
            i = end;
        }
        return Status::success();
    }

    // The graphic value of a note from its length (and its tuplet).
    void nameValue(ImportNote& n) const {
        long long written = n.duration;
        if (n.tupletActual > 0 && (n.duration * n.tupletActual) % n.tupletNormal == 0)
            written = n.duration * n.tupletActual / n.tupletNormal;
        std::optional<NoteValues::Value> v = NoteValues::valueOf(written, _unit);
        if (!v) {
            n.tupletActual = n.tupletNormal = 0;
            v = NoteValues::valueOf(n.duration, _unit);
        }
        if (v) {
            n.type = v->type;
            n.dots = v->dots;
        }
    }

    pugi::xml_node _part;
    ImportedPart& _out;
    bool _wholeChords; // a fretted instrument plays every note of a chord at once
    LeftOut _left;
    long long _unit = 1;
    QString _voice = QStringLiteral("1");
    Transposition _transposition; // in force from the attributes that set it
    int _fifths = 0;              // the written key in force
    long long _notesRead = 0;     // of the first voice, as the file gives them
    long long _notesKept = 0;     // with the rests and tied pieces that make the voice whole
};

} // namespace

int ImportNote::pitch() const {
    const int base = NoteNames::letterPosition(step.toLatin1().constData());
    return octave * 12 + base + alter;
}

QString PartReader::title(const pugi::xml_document& score) {
    const pugi::xml_node root = score.document_element();
    QString t = childText(root.child("work"), "work-title");
    if (t.isEmpty())
        t = childText(root, "movement-title");
    return t.simplified();
}

Result<ImportedPart> PartReader::read(const pugi::xml_document& score, const QString& choice,
                                      const QString& instrument, bool wholeChords) {
    const pugi::xml_node root = score.document_element();
    std::vector<pugi::xml_node> parts;
    for (pugi::xml_node p : root.children("part"))
        parts.push_back(p);
    if (parts.empty())
        return Result<ImportedPart>::failure(QStringLiteral("the score has no parts"));
    auto scorePart = [&](const pugi::xml_node& part) {
        return root.child("part-list")
            .find_child_by_attribute("score-part", "id", part.attribute("id").value());
    };
    pugi::xml_node chosen;
    if (!choice.isEmpty()) {
        for (const pugi::xml_node& p : parts)
            if (QString::fromUtf8(p.attribute("id").value()) == choice)
                chosen = p;
        bool number = false;
        const int n = choice.toInt(&number);
        if (!chosen && number && n >= 1 && n <= int(parts.size()))
            chosen = parts[std::size_t(n - 1)];
        if (!chosen)
            return Result<ImportedPart>::failure(
                QStringLiteral("the score has no part \"%1\" (it has %2)")
                    .arg(choice)
                    .arg(parts.size()));
    } else {
        const PartNames wanted = partNamesOf(instrument);
        for (const pugi::xml_node& p : parts)
            if (!chosen && isInstrument(scorePart(p), wanted))
                chosen = p;
        if (!chosen)
            chosen = parts.front();
    }
    ImportedPart out;
    out.id = QString::fromUtf8(chosen.attribute("id").value());
    out.name = childText(scorePart(chosen), "part-name");
    Reader reader(chosen, out, wholeChords);
    if (const Status s = reader.run(); !s)
        return Result<ImportedPart>::failure(s.error());
    // A tempo mark often stands only in the score's first part.
    if (!out.tempo) {
        LeftOut ignored;
        for (const pugi::xml_node& p : parts) {
            for (const pugi::xpath_node& s : p.select_nodes(".//sound[@tempo]"))
                if (!out.tempo)
                    noteSound(s.node(), out.tempo, ignored);
            for (const pugi::xpath_node& d : p.select_nodes("measure/direction"))
                if (!out.tempo)
                    noteDirection(d.node(), out.tempo, ignored);
        }
    }
    return Result<ImportedPart>::success(std::move(out));
}

} // namespace velmora::importer
