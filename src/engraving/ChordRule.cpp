#include "engraving/EngraveContext.h"
#include "engraving/ScoreTunables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace velmora::score {

using namespace score_config;

namespace {

struct ChordHead {
    Glyph* glyph;
    int direction; // of its stem: +1 up, -1 down, 0 without one
};

// The stem direction a head's own drawing shows (the stem is the vertical stroke at +-kStemX).
int stemDirection(const Glyph& head) {
    for (const Stroke& s : head.strokes) {
        if (s.from.x() == s.to.x() && std::abs(s.from.x()) == kStemX)
            return s.from.x() > 0 ? 1 : -1;
    }
    return 0;
}

void shiftHead(StaffLayout& staff, Glyph& head, double dx) {
    head.pos.rx() += dx;
    // The stem and the flags stay where the chord's stem stands.
    for (Stroke& s : head.strokes) {
        if (s.from.x() == s.to.x() && std::abs(s.from.x()) == kStemX) {
            s.from.rx() -= dx;
            s.to.rx() -= dx;
        }
    }
    for (Glyph& flag : head.children)
        flag.pos.rx() -= dx;
    staff.include(head.bounds());
}

} // namespace

void displaceSeconds(EngraveContext& ctx, const QList<ScoreEntry>& entries) {
    StaffLayout& staff = ctx.layout.notation;
    // The heads of every chord, by chord number.
    std::map<int, std::vector<ChordHead>> chords;
    for (StaffChild& child : staff.children) {
        Glyph* glyph = std::get_if<Glyph>(&child);
        if (!glyph || glyph->entry < 0 || glyph->entry >= int(entries.size()))
            continue;
        if (glyph->symbol != ScoreSymbol::Note && glyph->symbol != ScoreSymbol::HalfNote &&
            glyph->symbol != ScoreSymbol::WholeNote)
            continue;
        const pugi::xml_node note = entries[glyph->entry].xml;
        const pugi::xml_node chord = note.child("chord");
        const int number = chord.attribute("index").as_int(0);
        if (!chord || number == 0)
            continue;
        chords[number].push_back({glyph, stemDirection(*glyph)});
    }
    for (auto& [number, heads] : chords) {
        if (heads.size() < 2)
            continue;
        int direction = 1;
        for (const ChordHead& h : heads) {
            if (h.direction != 0) {
                direction = h.direction;
                break;
            }
        }
        // From the head at the stem's foot towards its end: a head a step from an undisplaced
        // neighbour goes to the other side of the stem (right of an up stem, left of a down).
        std::sort(heads.begin(), heads.end(), [direction](const ChordHead& a, const ChordHead& b) {
            return direction > 0 ? a.glyph->pos.y() > b.glyph->pos.y()
                                 : a.glyph->pos.y() < b.glyph->pos.y();
        });
        bool previousShifted = false;
        for (size_t i = 1; i < heads.size(); ++i) {
            const double gap = std::abs(heads[i].glyph->pos.y() - heads[i - 1].glyph->pos.y());
            const bool second = gap == kStep;
            if (second && !previousShifted) {
                shiftHead(staff, *heads[i].glyph, direction * kSecondShift);
                previousShifted = true;
            } else {
                previousShifted = false;
            }
        }
    }
}

} // namespace velmora::score
