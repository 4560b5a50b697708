#include "engraving/EngraveContext.h"
#include "engraving/ScoreTunables.h"

#include <optional>

namespace velmora::score {

namespace {

struct RestPlace {
    ScoreSymbol symbol;
    double y;
};

// The rest table: the first matching row gives the symbol and its y from the top line.
std::optional<RestPlace> restPlace(const EngraveContext& ctx, pugi::xml_node note) {
    const pugi::xml_node rest = note.child("rest");
    const std::string type = note.child_value("type");
    if (std::string(rest.attribute("measure").value()) == "yes" || type == "half")
        return RestPlace{ScoreSymbol::WholeRest, 14};
    if (type == "quarter")
        return RestPlace{ScoreSymbol::QuarterRest, 0};
    if (type == "eighth")
        return RestPlace{ScoreSymbol::EighthRest, 8};
    if (type == "16th")
        return RestPlace{ScoreSymbol::SixTeenthRest, ctx.beams.empty() ? 8.0 : 24.0};
    if (type == "32nd")
        return RestPlace{ScoreSymbol::ThirtySecondRest, 0};
    if (type == "64th")
        return RestPlace{ScoreSymbol::SixtyFourthRest, 0};
    return std::nullopt;
}

} // namespace

void engraveRest(EngraveContext& ctx, const ScoreEntry& entry, int index) {
    const pugi::xml_node note = entry.xml;
    const double x = note.attribute("x").as_int(0);
    const std::optional<RestPlace> place = restPlace(ctx, note);

    Glyph rest;
    rest.entry = index;
    if (place) {
        rest.symbol = place->symbol;
        rest.pos = QPointF(x, place->y);
    } else {
        rest.art = false; // only the dots, if any
        rest.pos = QPointF(x, 0);
    }
    // A rest placed on the top line would carry its dots above the staff: they go into the
    // second space instead, where a reader looks for them.
    const bool onTopLine = place && place->y == 0;
    addDots(rest, note, false, onTopLine ? score_config::kTopRestDotShift : 0.0);
    if (!place && rest.dots.empty())
        return;
    if (place) {
        Glyph copy = rest;
        ctx.layout.notation.add(std::move(rest));
        ctx.layout.tablature.add(std::move(copy));
    } else {
        ctx.layout.notation.add(std::move(rest));
    }
}

} // namespace velmora::score
