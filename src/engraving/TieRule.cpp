#include "engraving/EngraveContext.h"
#include "engraving/ScoreTunables.h"

#include <cmath>
#include <string>

namespace velmora::score {

using namespace score_config;

namespace {

std::optional<int> chordNumber(pugi::xml_node note) {
    const pugi::xml_node chord = note.child("chord");
    if (!chord)
        return std::nullopt;
    return chord.attribute("index").as_int(0);
}

// The tie from start (xs, ys) with sign g to the head at (x, y).
TieCurve tieCurve(const OpenTie& tie, double x, double y) {
    const double xs = tie.start.x();
    const double dx = x - xs;
    const double c = y + tie.sign * kTieDepth * std::log(dx);
    TieCurve t;
    t.start = tie.start;
    t.control1 = QPointF(xs + dx / 4, c);
    t.middle = QPointF(xs + dx / 2, c);
    t.control2 = QPointF(x - dx / 4, c);
    t.end = QPointF(x, y + kTieOffset * tie.sign);
    t.colour = kTieColor;
    return t;
}

} // namespace

bool applyTies(EngraveContext& ctx, pugi::xml_node note, double x, double y) {
    const pugi::xml_node pitch = note.child("pitch");
    const QString key = QString::fromUtf8(pitch.child_value("step")) +
                        QString::fromUtf8(pitch.child_value("octave"));
    const std::optional<int> chord = chordNumber(note);

    std::string types;
    bool hasTie = false;
    for (pugi::xml_node tie = note.child("tie"); tie; tie = tie.next_sibling("tie")) {
        hasTie = true;
        types += tie.attribute("type").value();
    }
    auto open = ctx.ties.find(key);
    const bool acts = hasTie || (open != ctx.ties.end() && open->second.chord != chord);
    if (!acts)
        return false;

    auto start = [&] {
        const int sign = ctx.stem.direction;
        ctx.ties[key] = OpenTie{QPointF(x, y + kTieOffset * sign), sign, chord};
    };
    bool closed = false;
    if (types == "start") {
        start();
        return false;
    }
    if (open != ctx.ties.end()) {
        // A closing note at or left of the start has no curve to draw.
        if (x > open->second.start.x())
            ctx.layout.notation.addTie(tieCurve(open->second, x, y));
        ctx.ties.erase(open);
        closed = true;
    }
    if (types == "stopstart")
        start();
    return closed;
}

} // namespace velmora::score
