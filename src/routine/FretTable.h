#pragma once

#include "model/FretNote.h"
#include "routine/Tuning.h"

#include <vector>

namespace velmora {

// Which note sounds (normal) and which written note it stands for (easy: octave raised by the
// tab octave change) at every string and fret. Index [s][f]: s = string - 1, f = 0 to
// fretlimit - 1.
class FretTable {
public:
    FretTable() = default;
    FretTable(const Tuning& tuning, int fretlimit, int tabOctaveChange);

    const std::vector<std::vector<FretNote>>& names() const { return _names; }
    // Pitch number of the easy name at (s, f).
    int easyPitch(int s, int f) const { return _easyPitch[std::size_t(s)][std::size_t(f)]; }
    int strings() const { return int(_names.size()); }
    int frets() const { return _frets; }

private:
    std::vector<std::vector<FretNote>> _names;
    std::vector<std::vector<int>> _easyPitch;
    int _frets = 0;
};

} // namespace velmora
