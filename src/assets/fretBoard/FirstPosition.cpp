/*
 * Draws a bracket in two halves with a gap for its caption, all placed symmetrically about x = 0.
 */
#include "assets/fretBoard/FirstPosition.h"

#include "assets/fretBoard/ArtColors.h"
#include "assets/fretBoard/BoardText.h"

namespace velmora {

FirstPosition::FirstPosition(double width) {
    auto* caption = new BoardText(art::kFretNumber, 11, true);
    caption->setText(QStringLiteral("1st position"));
    const double textWidth = caption->textWidth();
    const double half = width / 2;
    // Leaves 6 px on each side of the caption. The width must exceed the text width plus 12, or
    // the lines would run outwards.
    const double gap = textWidth / 2 + 6;
    Graphics& g = graphics();
    QColor line = art::kFretNumber;
    g.lineStyle(1.2, line, 0.7);
    g.moveTo(-half, -3);
    g.lineTo(-half, 0);
    g.lineTo(-gap, 0);
    g.moveTo(gap, 0);
    g.lineTo(half, 0);
    g.lineTo(half, -3);
    addChild(caption);
    caption->setPos(-textWidth / 2, -caption->boxHeight() / 2);
}

} // namespace velmora
