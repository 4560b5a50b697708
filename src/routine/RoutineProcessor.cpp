/*
 * Turns a routine document into score, fingering, note list, MML text and playing time in one run.
 * The order is fixed because the steps feed each other: the reader fills the score, the search
 * needs its note slots and the fret table, and the note list is built after the search. Only a
 * failed read stops the run.
 */
#include "routine/RoutineProcessor.h"

#include "routine/FingeringSearch.h"
#include "routine/FretTable.h"
#include "routine/NoteListBuilder.h"
#include "routine/RoutineReader.h"
#include "routine/SequenceBuilder.h"
#include "synth/MmlCompiler.h"

namespace velmora {

Result<ProcessedRoutine> RoutineProcessor::process(const pugi::xml_document& routine,
                                                   const RoutineOptions& options, double origBpm) {
    ProcessedRoutine out;
    // The copy lives on the heap because the score keeps node handles into it, which must stay
    // valid when out is moved to the caller.
    out.document = std::make_shared<pugi::xml_document>();
    Result<RoutineScore> read = RoutineReader::read(routine, *out.document, options);
    if (!read)
        return Result<ProcessedRoutine>::failure(read.error());
    out.score = std::move(read.value());
    const RoutineScore& score = out.score;

    const FretTable table(score.tuning, score.fretlimit, score.tabOctaveChange);
    out.fretNotes = table.names();

    FingeringSearch::Settings search;
    search.minimumFret = score.minimumFret;
    search.fretSpan = options.globalFretSpan;
    search.easyMode = score.fileFingering;
    FingeringSearch::run(score.noteSlots, table, search);
    out.easy = EasyDecision::decide(score.noteSlots, score.fileFingering, options.easyOn);

    out.notes = NoteListBuilder::build(score.noteSlots, score.divisions);
    out.mml = SequenceBuilder::createTracks(
        out.notes, {score.stringsNo, score.octaveChange, score.beats, score.beatType});

    const synth::CompileResult compiled = synth::compileMml(out.mml);
    // A text that does not compile still counts as success: the message is kept, and out.ticks
    // stays at its initial value.
    if (compiled) {
        out.sequence = compiled.sequence();
        out.ticks = SequenceBuilder::sixteenths(out.sequence->lengthTicks());
    } else {
        out.compileError = QString::fromStdString(compiled.error().message);
    }
    out.duration = SequenceBuilder::durationSeconds(out.ticks, origBpm);
    return Result<ProcessedRoutine>::success(std::move(out));
}

} // namespace velmora
