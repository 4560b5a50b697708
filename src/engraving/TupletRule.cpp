#include "engraving/EngraveContext.h"
#include "engraving/ScoreSymbols.h"
#include "engraving/ScoreTunables.h"

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace velmora::score {

using namespace score_config;

namespace {

// The actual-notes count of a note's time modification (0 without one).
int actualNotes(pugi::xml_node note) {
    return note.child("time-modification").child("actual-notes").text().as_int(0);
}

bool laterChordMember(pugi::xml_node note) {
    const pugi::xml_node chord = note.child("chord");
    return chord && std::strcmp(chord.attribute("first").value(), "true") != 0;
}

// The text of the note's first-level beam ("" without one).
const char* firstBeam(pugi::xml_node note) {
    for (pugi::xml_node beam = note.child("beam"); beam; beam = beam.next_sibling("beam")) {
        if (std::strcmp(beam.attribute("number").value(), "1") == 0)
            return beam.child_value();
    }
    return note.child("beam").child_value();
}

// Where a head's stem meets the first beam: its end, with the stem's direction.
struct StemEnd {
    QPointF at;
    int direction = 0;
};

std::optional<StemEnd> stemEnd(const Glyph& head) {
    for (const Stroke& s : head.strokes) {
        if (s.from.x() == s.to.x() && s.from.x() != 0) // the stem: the only vertical stroke
            return StemEnd{head.pos + s.to, s.from.x() > 0 ? 1 : -1};
    }
    return std::nullopt;
}

// One number over (stems up) or under (stems down) the notes first..last of a beamed group,
// centred on the beam as the beam rule draws it from the group's first to its last note.
void placeNumber(EngraveContext& ctx, const StemEnd& begin, const StemEnd& end,
                 const StemEnd& first, const StemEnd& last, int actual, int entry) {
    const bool up = begin.direction > 0;
    auto beamX = [up](const StemEnd& s, bool start) {
        const double x = s.at.x() - kStemX * s.direction; // the head's x
        return up ? x + (start ? 6 : 5) : x - (start ? 4 : 6);
    };
    const double x0 = beamX(begin, true);
    const double x1 = beamX(end, false);
    const double cx = (beamX(first, true) + beamX(last, false)) / 2;
    const double share = x1 > x0 ? (cx - x0) / (x1 - x0) : 0.5;
    const double beamY = begin.at.y() + (end.at.y() - begin.at.y()) * share;

    Glyph number;
    number.symbol = ScoreSymbol::TupletNumber;
    number.name = QStringLiteral("tuplet") + QString::number(entry);
    number.entry = entry;
    number.text = QString::number(actual);
    number.scale = kTupletScale;
    const double half =
        ScoreSymbols::bounds(number.symbol, 0, number.text).height() / 2 * kTupletScale;
    const double gap = kBeamWidth / 2 + kTupletGap + half;
    number.pos = QPointF(std::round(cx), beamY + (up ? -gap : gap));
    ctx.layout.notation.add(std::move(number));
}

} // namespace

void engraveTuplets(EngraveContext& ctx, const QList<ScoreEntry>& entries) {
    // The heads as laid out, by entry.
    std::map<int, const Glyph*> heads;
    for (const StaffChild& child : ctx.layout.notation.children) {
        if (const auto* g = std::get_if<Glyph>(&child);
            g && g->entry >= 0 &&
            (g->symbol == ScoreSymbol::Note || g->symbol == ScoreSymbol::HalfNote ||
             g->symbol == ScoreSymbol::WholeNote))
            heads.emplace(g->entry, g);
    }

    struct Group {
        int actual = 0;
        std::vector<int> members; // entries, later chord members left out
    };
    std::optional<Group> open;

    auto finish = [&](const Group& group) {
        std::vector<std::pair<int, StemEnd>> ends;
        for (int e : group.members) {
            auto it = heads.find(e);
            if (it == heads.end())
                continue; // a rest inside the group
            if (std::optional<StemEnd> s = stemEnd(*it->second))
                ends.emplace_back(e, *s);
        }
        if (ends.size() < 2 || ends.front().second.direction != ends.back().second.direction)
            return;
        // A beam over several tuplets takes one number per tuplet.
        const std::size_t n = group.members.size();
        const std::size_t chunk =
            n > std::size_t(group.actual) && n % std::size_t(group.actual) == 0
                ? std::size_t(group.actual)
                : n;
        for (std::size_t from = 0; from < n; from += chunk) {
            const int lo = group.members[from];
            const int hi = group.members[from + chunk - 1];
            const StemEnd* first = nullptr;
            const StemEnd* last = nullptr;
            for (const auto& [e, s] : ends) {
                if (e < lo || e > hi)
                    continue;
                if (!first)
                    first = &s;
                last = &s;
            }
            if (first)
                placeNumber(ctx, ends.front().second, ends.back().second, *first, *last,
                            group.actual, lo);
        }
    };

    for (int i = 0; i < int(entries.size()); ++i) {
        const pugi::xml_node note = entries[i].xml;
        if (std::strcmp(note.name(), "note") != 0 || laterChordMember(note))
            continue;
        const int actual = actualNotes(note);
        if (actual < 2) {
            open.reset();
            continue;
        }
        const char* beam = firstBeam(note);
        if (std::strcmp(beam, "begin") == 0) {
            open = Group{actual, {i}};
        } else if (open && open->actual == actual) {
            open->members.push_back(i);
            if (std::strcmp(beam, "end") == 0) {
                finish(*open);
                open.reset();
            }
        } else {
            open.reset();
        }
    }
}

} // namespace velmora::score
