#include "engraving/ScoreEngraver.h"

#include "engraving/TeacherFingering.h"

#include <cstring>

namespace velmora::score {

ScoreLayout ScoreEngraver::engrave(const QList<ScoreEntry>& entries, StemMemory& stem) const {
    ScoreLayout layout;
    layout.stringsNo = _options.stringsNo;
    EngraveContext ctx(_options, stem, layout);
    if (_options.teacherFingering)
        ctx.labels.teach(
            TeacherFingering::placeEntries(entries, _options.easy, _options.teacherStrings));
    for (int i = 0; i < int(entries.size()); ++i) {
        const ScoreEntry& entry = entries[i];
        const char* name = entry.xml.name();
        if (std::strcmp(name, "clef") == 0)
            engraveClef(ctx, entry, i);
        else if (std::strcmp(name, "time") == 0)
            engraveTime(ctx, entry, i);
        else if (std::strcmp(name, "measure") == 0)
            engraveMeasure(ctx, entry, i);
        else if (std::strcmp(name, "note") == 0)
            engraveNote(ctx, entry, i);
    }
    displaceSeconds(ctx, entries);
    engraveAccidentals(ctx, entries);
    engraveTuplets(ctx, entries);
    separatePositionMarks(ctx, entries);
    stackStaves(ctx);
    drawClosingBar(ctx);
    return layout;
}

} // namespace velmora::score
