#include "routine/FretTable.h"

#include "routine/NoteNames.h"

#include <algorithm>

namespace velmora {

FretTable::FretTable(const Tuning& tuning, int fretlimit, int tabOctaveChange)
    : _frets(std::max(0, fretlimit)) {
    _names.resize(tuning.size());
    _easyPitch.resize(tuning.size());
    for (std::size_t s = 0; s < tuning.size(); ++s) {
        const OpenString& open = tuning[s];
        const int pitch = open.pitch();
        auto& row = _names[s];
        auto& easy = _easyPitch[s];
        row.reserve(std::size_t(_frets));
        easy.reserve(std::size_t(_frets));
        for (int f = 0; f < _frets; ++f) {
            const int sounding = pitch + f;
            const int written = sounding + 12 * tabOctaveChange;
            FretNote names{NoteNames::sharpName(sounding), NoteNames::sharpName(written)};
            if (f == 0) {
                const QString accidental = open.alter == 1    ? QStringLiteral("#")
                                           : open.alter == -1 ? QStringLiteral("b")
                                                              : QString();
                names.normal = open.step + accidental + QString::number(open.octave);
            }
            row.push_back(names);
            easy.push_back(written);
        }
    }
}

} // namespace velmora
