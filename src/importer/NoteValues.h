#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace velmora::importer {

// Note values as the player's sequence plays them: a duration (in units of which a quarter
// note has `divisions`) is exact when the sequence gives it a length of its own, plain or
// dotted, that divides the whole note's 1920 ticks.
class NoteValues {
public:
    NoteValues() = delete;

    static bool exact(long long duration, long long divisions);
    // Exact pieces that add up to duration, longest first, or none when there are none.
    static std::vector<long long> split(long long duration, long long divisions);

    struct Value {
        QString type;
        int dots = 0;
    };
    // The graphic value ("quarter" with one dot ...) of a written length, or none.
    static std::optional<Value> valueOf(long long units, long long divisions);
    // Length in quarter notes of a type name ("half" is 2), or 0 when unknown.
    static double quarters(const QString& type);
    // Beams of a type: 1 for an eighth, 2 for a 16th ...; 0 for longer values.
    static int beamCount(const QString& type);
};

} // namespace velmora::importer
