#include "engraving/EngraveContext.h"
#include "engraving/ScoreSymbols.h"
#include "engraving/ScoreTunables.h"

#include <algorithm>

namespace velmora::score {

using namespace score_config;

namespace {

int countChildren(pugi::xml_node node, const char* name) {
    int n = 0;
    for (pugi::xml_node child = node.child(name); child; child = child.next_sibling(name))
        ++n;
    return n;
}

} // namespace

void engraveNote(EngraveContext& ctx, const ScoreEntry& entry, int index) {
    const pugi::xml_node note = entry.xml;
    if (countChildren(note, "rest") == 1) {
        engraveRest(ctx, entry, index);
        return;
    }
    const double x = note.attribute("x").as_int(0);
    const bool easy = ctx.options.easy;
    int fret = note.attribute(easy ? "easyFret" : "fret").as_int(-1);
    int string = note.attribute(easy ? "easyString" : "string").as_int(-1);
    ctx.labels.placeOf(index, fret, string); // the teacher's string, where taught

    const pugi::xml_node pitch = note.child("pitch");
    const QString step = QString::fromUtf8(pitch.child_value("step"));
    const int octave = std::clamp(QString::fromUtf8(pitch.child_value("octave")).toInt(),
                                  -kOctaveBound, kOctaveBound);
    // A head far off the staff stands at the last ledger line allowed, in a space or on it.
    const double farthest = kLineGap * (kMaxLedgerLines + 0.5);
    const double y =
        std::clamp(ctx.offsetY - noteY(step, octave), -farthest, kStaffHeight + farthest);

    Glyph head;
    head.entry = index;
    const std::string type = note.child_value("type");
    head.symbol = type == "whole"  ? ScoreSymbol::WholeNote
                  : type == "half" ? ScoreSymbol::HalfNote
                                   : ScoreSymbol::Note;
    head.pos = QPointF(x, y);
    addLedgerLines(head, y);
    const bool stem = countChildren(note, "stem") == 1 && addStem(ctx, head, note, y);
    addBeams(ctx, note, x, y);
    const bool closesTie = applyTies(ctx, note, x, y);
    addDots(head, note, stem || !head.strokes.empty());

    ctx.layout.notation.add(std::move(head));
    if (!closesTie)
        ctx.layout.tablature.add(tabLabel(ctx, index, x, fret, string));
    if (ctx.options.softwareFingers) {
        if (std::optional<Glyph> position = positionLabel(ctx, index, x, fret, string))
            ctx.layout.tablature.add(std::move(*position));
    }
}

void addLedgerLines(Glyph& head, double y) {
    auto ledger = [&head, y](double h) {
        Stroke line;
        line.from = QPointF(-kLedgerHalf, h - y);
        line.to = QPointF(kLedgerHalf, h - y);
        line.colour = kInkColor;
        head.strokes.push_back(line);
    };
    if (y >= kStaffHeight + kLineGap) {
        for (double h = kStaffHeight + kLineGap; h <= y; h += kLineGap)
            ledger(h);
    } else if (y <= -kLineGap) {
        for (double h = -kLineGap; h >= y; h -= kLineGap)
            ledger(h);
    }
}

void addDots(Glyph& glyph, pugi::xml_node note, bool outlined, double dy, double dx) {
    const int count = countChildren(note, "dot");
    for (int k = 0; k < count; ++k)
        glyph.dots.push_back(
            {QPointF(kDotX + dx + kDotStep * k, kDotY + dy), kDotRadius, kDotColor, outlined});
}

double labelY(const EngraveOptions& options, int string) {
    return kLineGap * std::abs(string - options.stringOffset);
}

Glyph tabLabel(const EngraveContext& ctx, int index, double x, int fret, int string) {
    Glyph label;
    label.symbol = ScoreSymbol::TabNote;
    label.name = QStringLiteral("note") + QString::number(index);
    label.entry = index;
    label.text = ctx.labels.finger(index, fret);
    label.pos = QPointF(x, labelY(ctx.options, string));
    return label;
}

std::optional<Glyph> positionLabel(const EngraveContext& ctx, int index, double x, int fret,
                                   int string) {
    const QString text = ctx.labels.position(index, fret);
    if (text.isEmpty())
        return std::nullopt;
    Glyph label;
    label.symbol = ScoreSymbol::TabNote;
    label.name = QStringLiteral("position") + QString::number(index);
    label.entry = index;
    label.text = text;
    label.scale = kPositionLabelScale;
    // After a label of two characters ("L2") the mark goes right of its right edge.
    double dx = kPositionLabelDx;
    const QString finger = ctx.labels.finger(index, fret);
    if (finger.size() > 1) {
        const double right =
            ScoreSymbols::ink(ScoreSymbol::TabNote, 0, finger).boundingRect().right();
        const double half =
            -ScoreSymbols::ink(ScoreSymbol::TabNote, 0, text).boundingRect().left() * label.scale;
        dx = std::max(dx, right + kPositionLabelGap + half);
    }
    label.pos = QPointF(x + dx, labelY(ctx.options, string) + kPositionLabelDy);
    return label;
}

} // namespace velmora::score
