#pragma once

#include "engraving/FingerLabels.h"
#include "engraving/ScorePrimitives.h"
#include "model/ScoreEntry.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>

namespace velmora::score {

// What the engraving reads from the shared state, gathered once per pass.
struct EngraveOptions {
    bool easy = false; // label the easy fingering
    int stringsNo = 0;
    int stringOffset = 1;
    bool softwareFingers = false;
    bool teacherFingering = false; // the teacher's fingers and positions, not the table's
    TeacherFingering::Strings teacherStrings; // what the teacher chooses among (none: the tab's)
    QString variant = QStringLiteral("violin");
};

// Stem facts that carry over from note to note and from one engraving to the next.
struct StemMemory {
    int direction = 0; // +1 up, -1 down, 0 before the first stem
    double length = 0; // of the most recent note with a stem
};

struct OpenTie {
    QPointF start;
    int sign = 0;
    std::optional<int> chord; // none outside chords
};

// The state of one engraving pass: the layout being built and the per-routine memories.
struct EngraveContext {
    EngraveOptions options;
    StemMemory& stem;
    ScoreLayout& layout;
    FingerLabels labels;

    double offsetY = 0;               // set by the most recent clef
    std::map<int, int> steams;        // stem value d by note x
    std::map<QString, QPointF> beams; // open beam starts by number
    std::map<QString, OpenTie> ties;  // open ties by pitch name (step + octave)
    std::optional<int> fifths;        // the key in force, once a clef has given one

    EngraveContext(EngraveOptions opts, StemMemory& memory, ScoreLayout& out)
        : options(std::move(opts)), stem(memory), layout(out),
          labels(options.variant, options.softwareFingers) {}
};

// getNoteY: 4 x (7 x (octave - 1) + index of the step in C D E F G A B).
double noteY(const QString& step, int octave);

// The engraving rules, one per element name, and the closing steps.
void engraveClef(EngraveContext& ctx, const ScoreEntry& entry, int index);
void engraveTime(EngraveContext& ctx, const ScoreEntry& entry, int index);
void engraveMeasure(EngraveContext& ctx, const ScoreEntry& entry, int index);
void engraveRest(EngraveContext& ctx, const ScoreEntry& entry, int index);
void engraveNote(EngraveContext& ctx, const ScoreEntry& entry, int index);
// The upper head of every second in a chord to the right of an up stem, the lower one to the
// left of a down stem; run once the notes are laid out.
void displaceSeconds(EngraveContext& ctx, const QList<ScoreEntry>& entries);
// The number of every tuplet: over or under the beam where its notes are beamed together,
// with a bracket otherwise; run once the notes are laid out.
void engraveTuplets(EngraveContext& ctx, const QList<ScoreEntry>& entries);
// The accidental every note needs against the key and the notes before it in its measure,
// left of its head, stacked for chords; run once the heads are laid out.
void engraveAccidentals(EngraveContext& ctx, const QList<ScoreEntry>& entries);
// The position marks of a chord's notes moved apart where they overlap (see ChordMarks).
void separatePositionMarks(EngraveContext& ctx, const QList<ScoreEntry>& entries);
void stackStaves(EngraveContext& ctx);
void drawClosingBar(EngraveContext& ctx);

// Steps of a pitched note, in the head's coordinates where they draw into it.
void addLedgerLines(Glyph& head, double y);
// Returns whether a stem was drawn (and so whether the head's drawing has lines).
bool addStem(EngraveContext& ctx, Glyph& head, pugi::xml_node note, double y);
void addBeams(EngraveContext& ctx, pugi::xml_node note, double x, double y);
// Returns true when the note closed a tie (it then shows no tablature label).
bool applyTies(EngraveContext& ctx, pugi::xml_node note, double x, double y);
// Dots right of a head or rest, dy below and dx right of the standard place.
void addDots(Glyph& glyph, pugi::xml_node note, bool outlined, double dy = 0, double dx = 0);

// Tablature label and position label of a note at x for fret f on string s.
Glyph tabLabel(const EngraveContext& ctx, int index, double x, int fret, int string);
std::optional<Glyph> positionLabel(const EngraveContext& ctx, int index, double x, int fret,
                                   int string);
double labelY(const EngraveOptions& options, int string);

} // namespace velmora::score
