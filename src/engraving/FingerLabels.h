#pragma once

#include <QString>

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

private:
    enum class Family { Violin, Cello, DoubleBass, Fretted };
    Family family() const;

    QString _variant;
    bool _fingers;
};

} // namespace velmora::score
