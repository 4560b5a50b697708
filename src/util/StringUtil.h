#pragma once

#include <QString>

namespace velmora {

// Small text helpers.
class StringUtil {
public:
    StringUtil() = delete;

    // Whole minutes (unpadded), ":" and two-digit seconds; the fraction is dropped
    // (75.9 gives "1:15"). Negative times count as 0.
    static QString timeString(double seconds);
    // The text unchanged when it has exactly two characters, otherwise "0" + text.
    static QString addZero(const QString& text);
    // count decimal digits, each drawn uniformly.
    static QString random(int count = 6);
};

} // namespace velmora
