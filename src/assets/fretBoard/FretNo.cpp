/*
 * Holds one bold number in a fixed-width field, so changing its text does not shift the centre.
 */
#include "assets/fretBoard/FretNo.h"

#include "assets/fretBoard/ArtColors.h"
#include "assets/fretBoard/BoardText.h"

namespace velmora {

namespace {
constexpr double kFieldWidth = 30;
constexpr double kTextSize = 13;
} // namespace

FretNo::FretNo() {
    _textField = addChild(new BoardText(art::kFretNumber, kTextSize, true, kFieldWidth));
    _textField->setName(QStringLiteral("textField"));
    // Half the field's width and height back, since a BoardText box starts at its top left.
    _textField->setPos(-kFieldWidth / 2, -_textField->boxHeight() / 2);
}

} // namespace velmora
