#include "controller/routine/FingeringSearch.h"

#include "controller/routine/NoteNames.h"
#include "controller/routine/XmlText.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora {

namespace {

bool isNote(const ScoreEntry& e) {
    return std::string_view(e.xml.name()) == "note";
}

int chordGroupOf(const pugi::xml_node& note) {
    const pugi::xml_node chord = note.child("chord");
    return chord ? chord.attribute("index").as_int(0) : 0;
}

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
    const char* stringAttr = settings.easyMode ? "easyString" : "string";
    const char* fretAttr = settings.easyMode ? "easyFret" : "fret";
    const std::size_t n = std::size_t(entries.size());
    const int strings = table.strings();
    const int frets = table.frets();

    std::vector<std::optional<int>> pitch(n);
    std::vector<int> group(n, 0);
    std::vector<int> resultString(n, -1);
    std::vector<int> resultFret(n, -1);
    for (std::size_t p = 0; p < n; ++p) {
        const ScoreEntry& e = entries[qsizetype(p)];
        if (!isNote(e))
            continue;
        pitch[p] = NoteNames::writtenPitch(e.xml);
        group[p] = chordGroupOf(e.xml);
        resultString[p] = e.xml.attribute(stringAttr).as_int(-1);
        resultFret[p] = e.xml.attribute(fretAttr).as_int(-1);
    }

    Record record;
    int current = 0;
    long long spent = 0;
    std::size_t p = 0;
    while (p < n) {
        if (!pitch[p]) {
            ++p;
            continue;
        }
        const int g = group[p];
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
                if (table.easyPitch(s, f) != *pitch[p] || record.usesString(s + 1) ||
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
        if (!pitch[q])
            continue;
        const pugi::xml_node note = entries[qsizetype(q)].xml;
        xmltext::setAttr(note, stringAttr, resultString[q]);
        xmltext::setAttr(note, fretAttr, resultFret[q]);
    }
}

bool EasyDecision::decide(const QList<ScoreEntry>& entries, bool fileFingering, bool easyOn) {
    bool easy = fileFingering && easyOn;
    bool changed = false;
    for (const ScoreEntry& e : entries) {
        if (!isNote(e) || !NoteNames::writtenPitch(e.xml))
            continue;
        const int easyString = e.xml.attribute("easyString").as_int(-1);
        const int easyFret = e.xml.attribute("easyFret").as_int(-1);
        if (easyString == -1) {
            easy = false;
            changed = true;
            continue;
        }
        if (easyString != e.xml.attribute("string").as_int(-1) ||
            easyFret != e.xml.attribute("fret").as_int(-1))
            changed = true;
    }
    return easy && changed;
}

} // namespace velmora
