#pragma once

#include "engraving/TeacherFingering.h"

#include <QString>

#include <map>
#include <memory>

namespace velmora::score {

// The tablature texts of a fret: the finger (bowed instruments) or the fret itself (fretted
// ones), and the hand position shown beside it while finger labels are on.
class FingerLabels {
public:
    FingerLabels(QString variant, bool softwareFingers)
        : _variant(std::move(variant)), _fingers(softwareFingers) {}

    // ">" above fret 12 with finger labels on, "^" for "-1" (no fingering), the finger row's
    // entry on a bowed instrument ("" past its row), otherwise the fret unchanged.
    QString fretToFinger(const QString& fret) const;
    // "" above fret 12 and for "0" and "-1"; the position row's entry on a bowed instrument.
    QString fretToPosition(const QString& fret) const;

    // Whether a variant's labels can be taught (the violin family: violin, viola, fiddle).
    static bool teaches(const QString& variant);
    // Fingers and positions as a teacher writes them (TeacherFingering), by entry index; they
    // take the table's place for the notes they hold (on the violin family only).
    void teach(std::map<int, TeacherFingering::Placed> placed);
    // The string and fret of the note at an entry: taught, else left as given.
    void placeOf(int entry, int& fret, int& string) const;
    // The finger and the position of the note at an entry: taught, else the table's.
    QString finger(int entry, int fret) const;
    QString position(int entry, int fret) const;

private:
    enum class Family { Violin, Cello, DoubleBass, Fretted };
    Family family() const;

    const TeacherFingering::Placed* taught(int entry) const;

    QString _variant;
    bool _fingers;
    std::shared_ptr<const std::map<int, TeacherFingering::Placed>> _taught;
};

} // namespace velmora::score
