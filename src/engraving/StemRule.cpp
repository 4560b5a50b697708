#include "engraving/EngraveContext.h"
#include "engraving/ScoreTunables.h"

#include <cmath>
#include <string>

namespace velmora::score {

using namespace score_config;

namespace {

int flagCount(const std::string& type) {
    if (type == "eighth")
        return 1;
    if (type == "16th")
        return 2;
    if (type == "32nd")
        return 3;
    if (type == "64th")
        return 4;
    if (type == "128th")
        return 5;
    return 0;
}

// A later member of a chord: it has a chord mark that is not the first.
bool laterChordMember(pugi::xml_node note) {
    const pugi::xml_node chord = note.child("chord");
    return chord && std::string(chord.attribute("first").value()) != "true";
}

} // namespace

bool addStem(EngraveContext& ctx, Glyph& head, pugi::xml_node note, double y) {
    const pugi::xml_node stem = note.child("stem");
    const int x = note.attribute("x").as_int(0);
    const std::string defaultY = stem.attribute("default-y").value();

    // The stem value d: its far end lies at staff height -d.
    double d;
    if (!defaultY.empty()) {
        d = std::trunc(QString::fromStdString(defaultY).toDouble());
        ctx.steams[x] = int(d);
    } else if (auto it = ctx.steams.find(x); it != ctx.steams.end() && it->second != 0) {
        d = it->second;
    } else {
        d = -y;
    }
    const double length = -y - d;
    const int direction = std::string(stem.child_value()) == "up" ? 1 : -1;
    ctx.stem.direction = direction;
    ctx.stem.length = length;

    Stroke line;
    line.from = QPointF(kStemX * direction, 0);
    line.to = QPointF(kStemX * direction, length);
    line.colour = kInkColor;
    head.strokes.push_back(line);

    if (!note.child("beam") && !laterChordMember(note)) {
        const int count = flagCount(note.child_value("type"));
        for (int k = 0; k < count; ++k) {
            Glyph flag;
            flag.symbol = ScoreSymbol::Stem;
            flag.entry = head.entry;
            flag.pos = QPointF(kStemX * direction, length - kFlagGap * k * direction);
            flag.mirrorY = direction == -1;
            head.children.push_back(flag);
        }
    }
    return true;
}

void addBeams(EngraveContext& ctx, pugi::xml_node note, double x, double y) {
    const int direction = ctx.stem.direction;
    const double length = ctx.stem.length;
    const bool up = direction == 1;
    int j = 0;
    for (pugi::xml_node beam = note.child("beam"); beam; beam = beam.next_sibling("beam"), ++j) {
        const QString key = QString::fromUtf8(beam.attribute("number").value());
        const std::string text = beam.child_value();
        const double yb = y + length + kBeamGap * j * direction;
        auto segment = [&](QPointF from, QPointF to) {
            Stroke s;
            s.from = from;
            s.to = to;
            s.width = kBeamWidth;
            s.colour = kInkColor;
            s.scales = true;
            s.squareCaps = true;
            ctx.layout.notation.addBeam(s);
        };
        if (text == "begin") {
            ctx.beams[key] = up ? QPointF(x + 6, yb) : QPointF(x - 4, yb);
        } else if (text == "forward hook") {
            if (up)
                segment({x + 6, yb}, {x + 11, yb});
            else
                segment({x - 4, yb}, {x - 1, yb});
        } else if (text == "backward hook") {
            if (up)
                segment({x + 5, yb}, {x, yb});
            else
                segment({x - 6, yb}, {x - 11, yb});
        } else if (text == "end") {
            auto it = ctx.beams.find(key);
            if (it != ctx.beams.end()) {
                segment(it->second, up ? QPointF(x + 5, yb) : QPointF(x - 6, yb));
                ctx.beams.erase(it);
            }
        }
    }
}

} // namespace velmora::score
