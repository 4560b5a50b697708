#include "importer/ScoreImport.h"

#include "importer/DoubleStops.h"
#include "importer/ImportTunables.h"
#include "importer/MxlArchive.h"
#include "importer/PartReader.h"
#include "importer/RepeatUnfolder.h"
#include "importer/RoutineWriter.h"
#include "importer/Sections.h"
#include "platform/Files.h"
#include "routine/FingeringSearch.h"
#include "routine/FretTable.h"
#include "routine/NoteNames.h"
#include "routine/NoteSlot.h"
#include "routine/PlaybackTunables.h"
#include "routine/SequenceBuilder.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace velmora {

using namespace import_config;
using importer::DoubleStops;
using importer::PartReader;
using importer::RepeatUnfolder;
using importer::RoutineWriter;
using importer::Sections;

namespace {

using Imported = Result<ImportedLesson>;

QString beatText(const RoutineWriter::Written& w, long long divisions) {
    const double unit = 4.0 * double(divisions) / w.time.beatType;
    const double beat = 1 + double(w.onset) / unit;
    QString t = QString::number(beat, 'f', 2);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return QStringLiteral("measure %1, beat %2").arg(w.sourceMeasure, t);
}

// The tablature: single notes by the player's own search (lowest position first, within the
// lowest fret limit from the piece's highest single note), each double stop of a bowed
// instrument where a hand stops it on two neighbouring strings, each chord of a fretted one by
// the same search (one note per string, within the span); the fret limit then takes in every
// fret used. Rests -1/-1.
Result<std::pair<int, std::vector<std::pair<int, int>>>>
fingering(RoutineWriter& writer, long long divisions, const InstrumentVariant& instrument) {
    using Found = Result<std::pair<int, std::vector<std::pair<int, int>>>>;
    const auto& written = writer.written();
    auto inChord = [&](std::size_t k) {
        return written[k].chord || (k + 1 < written.size() && written[k + 1].chord);
    };
    // The instrument's range: its lowest open string to the end of the fingerboard, two
    // octaves above its highest open string (the violin's G3 to E7).
    const QStringList strings =
        QString::fromLatin1(instrument.standardTuning).split(QLatin1Char('-'));
    const int highestOpenPitch = instrument.highestOpenPitch();
    const int largestFretLimit = instrument.highestPitch() - highestOpenPitch + 1;
    const QString instrumentName = QString::fromLatin1(instrument.title).toLower();
    // Chords of a fretted instrument go to the search with the single notes.
    const bool searchChords = !instrument.bowed;
    QString lowestString = strings.front();
    for (const QString& s : strings) {
        if (TuningReader::fromText(s)[0].pitch() == instrument.lowestPitch())
            lowestString = s;
    }
    const QString topNote = NoteNames::sharps().at(instrument.highestPitch() % 12) +
                            QString::number(instrument.highestPitch() / 12);
    DoubleStops::OpenStrings open{};
    for (int s = 0; s < 4 && s < int(strings.size()); ++s)
        open[std::size_t(s)] = TuningReader::fromText(strings[strings.size() - 1 - s])[0].pitch();
    int highest = highestOpenPitch;
    for (std::size_t k = 0; k < written.size(); ++k) {
        const RoutineWriter::Written& w = written[k];
        if (!w.pitch)
            continue;
        if (*w.pitch < instrument.lowestPitch())
            return Found::failure(QStringLiteral("%1: %2 is below the %3's open %4 string (%5)")
                                      .arg(beatText(w, divisions), w.name, instrumentName,
                                           lowestString.left(1), lowestString));
        if (*w.pitch > instrument.highestPitch())
            return Found::failure(QStringLiteral("%1: %2 is above the end of the fingerboard (%3)")
                                      .arg(beatText(w, divisions), w.name, topNote));
        if (!inChord(k))
            highest = std::max(highest, *w.pitch);
    }
    // A chord of more notes than strings has no place, whatever the frets.
    for (std::size_t k = 0; searchChords && k < written.size(); ++k) {
        if (!inChord(k) || written[k].chord)
            continue;
        std::size_t end = k + 1;
        while (end < written.size() && written[end].chord)
            ++end;
        if (int(end - k) > int(strings.size())) {
            QStringList names;
            for (std::size_t j = k; j < end; ++j)
                names << written[j].name;
            return Found::failure(
                QStringLiteral("%1: the chord %2 has more notes than the %3 has strings (%4)")
                    .arg(beatText(written[k], divisions), names.join(QStringLiteral(" + ")),
                         instrumentName, QString::number(strings.size())));
        }
    }
    // One slot per written note, as the player's reader gives them; the notes of double stops
    // are left to the table below.
    pugi::xml_document work;
    pugi::xml_node holder = work.append_child("notes");
    std::vector<NoteSlot> noteSlots(written.size());
    // Chord groups numbered from 1 in written order, as the player's reader numbers them.
    std::vector<int> groups(written.size(), 0);
    for (std::size_t k = 0, group = 0; k < written.size(); ++k) {
        if (inChord(k) && !written[k].chord)
            ++group;
        if (inChord(k))
            groups[k] = int(group);
    }
    auto chordGroup = [&](std::size_t k) { return groups[k]; };
    for (std::size_t k = 0; k < written.size(); ++k) {
        NoteSlot& slot = noteSlots[k];
        slot.entry = int(k);
        slot.note = holder.append_child("note");
        slot.fret = slot.note.append_attribute("fret");
        slot.string = slot.note.append_attribute("string");
        slot.easyFret = slot.note.append_attribute("easyFret");
        slot.easyString = slot.note.append_attribute("easyString");
        slot.fret.set_value(-1);
        slot.string.set_value(-1);
        if (!inChord(k) || searchChords)
            slot.pitch = written[k].pitch;
        if (searchChords && inChord(k))
            slot.group = chordGroup(k);
    }
    const Tuning tuning = TuningReader::fromText(QString::fromLatin1(instrument.standardTuning));
    FingeringSearch::Settings settings;
    settings.fretSpan = kFretSpan;
    int limit = std::clamp(highest - highestOpenPitch + 1, kSmallestFretLimit, largestFretLimit);
    // A fretted instrument's chords may reach past the single notes' limit: the whole neck.
    FingeringSearch::run(noteSlots, FretTable(tuning, searchChords ? largestFretLimit : limit, 0),
                         settings);
    std::vector<std::pair<int, int>> positions;
    positions.reserve(noteSlots.size());
    for (const NoteSlot& s : noteSlots)
        positions.push_back({s.string.as_int(-1), s.fret.as_int(-1)});
    for (std::size_t k = 0; k < written.size(); ++k) {
        if (!written[k].pitch)
            continue;
        if (!inChord(k)) {
            if (positions[k].first < 1)
                return Found::failure(
                    QStringLiteral("%1: %2 cannot be played on the %3")
                        .arg(beatText(written[k], divisions), written[k].name, instrumentName));
            continue;
        }
        std::size_t end = k + 1;
        while (end < written.size() && written[end].chord)
            ++end;
        if (searchChords) {
            QStringList names;
            bool placed = true;
            for (std::size_t j = k; j < end; ++j) {
                names << written[j].name;
                placed = placed && positions[j].first >= 1;
            }
            if (!placed)
                return Found::failure(
                    QStringLiteral("%1: the chord %2 cannot be fingered on the %3 within a span "
                                   "of %4 frets")
                        .arg(beatText(written[k], divisions), names.join(QStringLiteral(" + ")),
                             instrumentName, QString::number(kFretSpan)));
            for (std::size_t j = k; j < end; ++j)
                limit = std::max(limit, positions[j].second + 1);
            k = end - 1;
            continue;
        }
        const std::optional<DoubleStops::Pair> stop =
            end - k == 2 ? DoubleStops::place(*written[k].pitch, *written[k + 1].pitch, open,
                                              largestFretLimit - 1)
                         : std::nullopt;
        if (!stop) {
            QStringList names;
            for (std::size_t j = k; j < end; ++j)
                names << written[j].name;
            return Found::failure(
                QStringLiteral("%1: the double stop %2 cannot be played on the %3")
                    .arg(beatText(written[k], divisions), names.join(QStringLiteral(" + ")),
                         instrumentName));
        }
        const bool leadIsLow = *written[k].pitch <= *written[k + 1].pitch;
        const DoubleStops::Stop& first = leadIsLow ? stop->low : stop->high;
        const DoubleStops::Stop& second = leadIsLow ? stop->high : stop->low;
        positions[k] = {first.string, first.fret};
        positions[k + 1] = {second.string, second.fret};
        limit = std::max({limit, first.fret + 1, second.fret + 1});
        k = end - 1;
    }
    return Found::success({limit, std::move(positions)});
}

// The part on the instrument's own staff, its notes kept at their sounding pitches: a fretted
// instrument's clef (the guitar's treble clef with the 8 below, the mandolin's plain treble),
// or for a bowed one the part's clefs with the instrument's octave change (the double bass's
// bass clef an octave above the sound).
void onInstrumentStaff(importer::ImportedPart& part, const InstrumentVariant& instrument) {
    const ClefChoice own = instrument.clefs[0].clef;
    for (importer::ImportMeasure& m : part.measures) {
        if (!instrument.bowed) {
            m.clef.sign = QString::fromLatin1(own.sign);
            m.clef.line = own.line;
        }
        m.clef.octaveChange = own.octaveChange;
    }
}

} // namespace

Imported ScoreImport::importFile(const QString& path, const ScoreImportOptions& options) {
    const QFileInfo info(path);
    const QString shown = info.fileName();
    if (!info.exists())
        return Imported::failure(QStringLiteral("%1 does not exist").arg(shown));
    if (!info.isFile())
        return Imported::failure(QStringLiteral("%1 is not a regular file").arg(shown));
    if (info.size() > kLargestFileBytes)
        return Imported::failure(QStringLiteral("%1 is too large for a score").arg(shown));
    const Result<QByteArray> bytes = Files::readFileAt(info.absoluteFilePath(), kLargestFileBytes);
    if (!bytes)
        return Imported::failure(QStringLiteral("%1 cannot be read: %2").arg(shown, bytes.error()));
    return importBytes(bytes.value(), path, options);
}

Imported ScoreImport::importBytes(const QByteArray& bytes, const QString& fileName,
                                  const ScoreImportOptions& options) {
    const QString shown = QFileInfo(fileName).fileName();
    QByteArray text = bytes;
    if (bytes.startsWith("PK\x03\x04") ||
        fileName.endsWith(QLatin1String(".mxl"), Qt::CaseInsensitive)) {
        Result<QByteArray> unpacked = importer::MxlArchive::score(bytes);
        if (!unpacked)
            return Imported::failure(QStringLiteral("%1: %2").arg(shown, unpacked.error()));
        text = unpacked.value();
    }
    pugi::xml_document score;
    const pugi::xml_parse_result parsed =
        score.load_buffer(text.constData(), std::size_t(text.size()), pugi::parse_default);
    if (!parsed || !score.document_element())
        return Imported::failure(QStringLiteral("%1 is not a MusicXML score (not XML)").arg(shown));
    const QString root = QString::fromUtf8(score.document_element().name());
    if (root == QLatin1String("score-timewise"))
        return Imported::failure(
            QStringLiteral("%1 is a timewise MusicXML score; export it as partwise").arg(shown));
    if (root != QLatin1String("score-partwise"))
        return Imported::failure(QStringLiteral("%1 is not a MusicXML score").arg(shown));

    Result<importer::ImportedPart> part =
        PartReader::read(score, options.part, QString::fromLatin1(options.instrument->title),
                         !options.instrument->bowed);
    if (!part)
        return Imported::failure(QStringLiteral("%1: %2").arg(shown, part.error()));
    onInstrumentStaff(part.value(), *options.instrument);
    const Result<std::vector<int>> order = RepeatUnfolder::order(part.value().measures);
    if (!order)
        return Imported::failure(QStringLiteral("%1: %2").arg(shown, order.error()));

    const Result<std::vector<std::vector<int>>> runs =
        Sections::split(part.value().measures, order.value());
    if (!runs)
        return Imported::failure(QStringLiteral("%1: %2").arg(shown, runs.error()));

    // What every routine of the piece shares.
    ImportedRoutine out;
    out.title = PartReader::title(score);
    if (out.title.isEmpty())
        out.title = QFileInfo(fileName).completeBaseName();
    out.name = options.name.trimmed().isEmpty() ? out.title : options.name.trimmed();
    out.partId = part.value().id;
    out.leftOut = part.value().leftOut;
    out.adjusted = part.value().adjusted;

    // Clamped before rounding: a tempo mark may be any finite number.
    const double tempo = part.value().tempo.value_or(kDefaultBpm);
    out.bpm = int(std::lround(
        std::clamp<double>(tempo, playback::kRoutineBpm.slowest, playback::kRoutineBpm.fastest)));
    if (std::round(tempo) != out.bpm)
        out.leftOut << QStringLiteral("the tempo of %1 bpm (played at %2)")
                           .arg(QString::number(std::round(tempo), 'g', 12))
                           .arg(out.bpm);

    ImportedLesson lesson;
    lesson.title = out.title;
    lesson.name = out.name;
    lesson.partId = out.partId;
    lesson.leftOut = out.leftOut;
    lesson.adjusted = out.adjusted;
    const std::size_t count = runs.value().size();
    for (std::size_t k = 0; k < count; ++k) {
        ImportedRoutine routine = out;
        if (count > 1)
            routine.name = QStringLiteral("%1, section %2").arg(out.name).arg(k + 1);
        RoutineWriter writer(part.value(), runs.value()[k], routine.name, *options.instrument);
        auto placed = fingering(writer, part.value().divisions, *options.instrument);
        if (!placed)
            return Imported::failure(QStringLiteral("%1: %2").arg(shown, placed.error()));
        writer.addTablature(placed.value().second);
        routine.fretlimit = placed.value().first;
        routine.measures = writer.measures();
        routine.notes = writer.sounding();
        routine.chords = writer.chords();
        routine.runtime = SequenceBuilder::durationSeconds(
            SequenceBuilder::sixteenths(writer.sequenceTicks()), routine.bpm);
        routine.xml = writer.text();
        if (routine.xml.size() > kLargestRoutineBytes)
            return Imported::failure(
                QStringLiteral("%1: measures %2 make a routine file of more than %3 bytes")
                    .arg(shown)
                    .arg(routine.measures)
                    .arg(kLargestRoutineBytes));
        lesson.routines.push_back(std::move(routine));
    }
    if (lesson.notes() == 0)
        return Imported::failure(QStringLiteral("%1: part %2 has no notes").arg(shown, out.partId));
    return Imported::success(std::move(lesson));
}

int ImportedLesson::measures() const {
    int n = 0;
    for (const ImportedRoutine& r : routines)
        n += r.measures;
    return n;
}

int ImportedLesson::notes() const {
    int n = 0;
    for (const ImportedRoutine& r : routines)
        n += r.notes;
    return n;
}

} // namespace velmora
