#include "routine/FingeringSearch.h"

#include "routine/NoteNames.h"
#include "routine/XmlText.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora {

namespace {

struct Record {
    std::vector<std::size_t> positions;
    std::vector<int> strings;
    std::vector<int> frets;

    void clear() {
        positions.clear();
        strings.clear();
        frets.clear();
    }
    bool usesString(int string) const {
        return std::find(strings.begin(), strings.end(), string) != strings.end();
    }
    bool withinSpan(int fret, int span) const {
        int lo = fret, hi = fret;
        for (int f : frets) {
            lo = std::min(lo, f);
            hi = std::max(hi, f);
        }
        return hi - lo <= span;
    }
};

} // namespace

void FingeringSearch::run(const QList<ScoreEntry>& entries, const FretTable& table,
                          const Settings& settings) {
    run(NoteSlot::collect(entries), table, settings);
}

void FingeringSearch::run(const std::vector<NoteSlot>& noteSlots, const FretTable& table,
                          const Settings& settings) {
    const std::size_t n = noteSlots.size();
    const int strings = table.strings();
    const int frets = table.frets();
    auto pairOf = [&](const NoteSlot& s) {
        return settings.easyMode ? std::pair{s.easyString, s.easyFret}
                                 : std::pair{s.string, s.fret};
    };
    std::vector<int> resultString(n, -1);
    std::vector<int> resultFret(n, -1);
    for (std::size_t p = 0; p < n; ++p) {
        const auto [string, fret] = pairOf(noteSlots[p]);
        resultString[p] = string.as_int(-1);
        resultFret[p] = fret.as_int(-1);
    }

    Record record;
    int current = 0;
    long long spent = 0;
    std::size_t p = 0;
    while (p < n) {
        const NoteSlot& slot = noteSlots[p];
        if (!slot.pitch) {
            ++p;
            continue;
        }
        const int g = slot.group;
        if (g == 0 || g != current) {
            record.clear();
            current = g;
            spent = 0;
        }
        int startFret = std::max(0, settings.minimumFret);
        int startString = 0;
        if (resultFret[p] != -1) {
            startFret = std::max(0, resultFret[p]);
            startString = resultString[p];
            if (startString >= strings) {
                ++startFret;
                startString = 0;
            }
        }
        bool taken = false;
        for (int f = startFret; f < frets && !taken; ++f) {
            for (int s = f == startFret ? std::max(0, startString) : 0; s < strings; ++s) {
                ++spent;
                if (table.easyPitch(s, f) != *slot.pitch || record.usesString(s + 1) ||
                    !record.withinSpan(f, settings.fretSpan))
                    continue;
                resultString[p] = s + 1;
                resultFret[p] = f;
                record.positions.push_back(p);
                record.strings.push_back(s + 1);
                record.frets.push_back(f);
                taken = true;
                break;
            }
        }
        if (!taken) {
            resultString[p] = -1;
            resultFret[p] = -1;
            if (g != 0 && !record.positions.empty() && spent < chordBudget) {
                p = record.positions.back();
                record.positions.pop_back();
                record.strings.pop_back();
                record.frets.pop_back();
                continue;
            }
        }
        ++p;
    }

    for (std::size_t q = 0; q < n; ++q) {
        if (!noteSlots[q].pitch)
            continue;
        auto [string, fret] = pairOf(noteSlots[q]);
        string.set_value(resultString[q]);
        fret.set_value(resultFret[q]);
    }
}

bool EasyDecision::decide(const QList<ScoreEntry>& entries, bool fileFingering, bool easyOn) {
    return decide(NoteSlot::collect(entries), fileFingering, easyOn);
}

bool EasyDecision::decide(const std::vector<NoteSlot>& noteSlots, bool fileFingering, bool easyOn) {
    bool easy = fileFingering && easyOn;
    bool changed = false;
    for (const NoteSlot& s : noteSlots) {
        if (!s.pitch)
            continue;
        const int easyString = s.easyString.as_int(-1);
        if (easyString == -1) {
            easy = false;
            changed = true;
            continue;
        }
        if (easyString != s.string.as_int(-1) || s.easyFret.as_int(-1) != s.fret.as_int(-1))
            changed = true;
    }
    return easy && changed;
}

} // namespace velmora
