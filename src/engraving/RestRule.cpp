#include "engraving/EngraveContext.h"
#include "engraving/ScoreSymbols.h"
#include "engraving/ScoreTunables.h"

#include <optional>

namespace velmora::score {

namespace {

struct RestPlace {
    ScoreSymbol symbol;
    double y;
    double dotDy = 0; // dots this much below the standard place
};

// The rest table: the first matching row gives the symbol and its y from the top line.
std::optional<RestPlace> restPlace(const EngraveContext& ctx, pugi::xml_node note) {
    const pugi::xml_node rest = note.child("rest");
    const std::string type = note.child_value("type");
    if (std::string(rest.attribute("measure").value()) == "yes" || type == "whole")
        return RestPlace{ScoreSymbol::WholeRest, 14};
    if (type == "half")
        return RestPlace{ScoreSymbol::HalfRest, score_config::kStaffHeight / 2,
                         score_config::kHalfRestDotShift};
    if (type == "quarter")
        return RestPlace{ScoreSymbol::QuarterRest, 0, score_config::kTopRestDotShift};
    if (type == "eighth")
        return RestPlace{ScoreSymbol::EighthRest, 8};
    if (type == "16th")
        return RestPlace{ScoreSymbol::SixTeenthRest, ctx.beams.empty() ? 8.0 : 24.0};
    if (type == "32nd")
        return RestPlace{ScoreSymbol::ThirtySecondRest, 0, score_config::kTopRestDotShift};
    if (type == "64th")
        return RestPlace{ScoreSymbol::SixtyFourthRest, 0, score_config::kTopRestDotShift};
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
    // Dots stand right of the rest's ink, in a space (a rest drawn from the top line would
    // carry them above the staff: they go into the second space).
    if (place) {
        const double right = ScoreSymbols::bounds(place->symbol).right();
        addDots(rest, note, false, place->dotDy,
                std::max(0.0, right + score_config::kRestDotGap - score_config::kDotX));
    } else {
        addDots(rest, note, false);
    }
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
