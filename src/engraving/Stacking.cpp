#include "engraving/EngraveContext.h"
#include "engraving/ScoreTunables.h"

#include <cmath>

namespace velmora::score {

using namespace score_config;

void stackStaves(EngraveContext& ctx) {
    StaffLayout& notation = ctx.layout.notation;
    StaffLayout& tab = ctx.layout.tablature;
    const double t1 = notation.box.isNull() ? 0.0 : notation.box.top();
    const double h1 = notation.box.isNull() ? 0.0 : notation.box.height();
    const double t2 = tab.box.isNull() ? 0.0 : tab.box.top();
    notation.y = std::ceil(-t1);
    // A staff space under the notation staff's lowest element as it now lies (the rounding
    // above moved it down by up to a pixel).
    tab.y = notation.y + t1 + h1 + kStaffGap - t2;
}

void drawClosingBar(EngraveContext& ctx) {
    StaffLayout& notation = ctx.layout.notation;
    const double xc = (notation.box.isNull() ? 0.0 : notation.box.width()) + kClosingBarGap;
    ctx.layout.closingBarX = xc;
    auto bar = [xc](double bottom) {
        StaffLine line;
        line.stroke.from = QPointF(xc, 1);
        line.stroke.to = QPointF(xc, bottom);
        line.stroke.width = kClosingBarWidth;
        line.stroke.colour = kBarColor;
        line.stroke.squareCaps = true;
        return line;
    };
    notation.add(bar(kStaffHeight - 1));
    ctx.layout.tablature.add(bar(kLineGap * (ctx.options.stringsNo - 1) - 1));
}

} // namespace velmora::score
