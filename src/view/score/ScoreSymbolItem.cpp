/*
 * Keeps a symbol's artwork as a ready path and plate, computed at construction and again when the
 * text changes, so painting only fills stored shapes. An item without art leaves both empty and
 * falls back to the base class for bounds and drawing.
 */
#include "view/score/ScoreSymbolItem.h"

#include "engraving/ScoreArtTunables.h"
#include "engraving/ScoreSymbols.h"

#include <QPainter>

namespace velmora {

ScoreSymbolItem::ScoreSymbolItem(ScoreSymbol symbol, bool art, int picture, const QString& text,
                                 const QString& text2)
    : _symbol(symbol), _art(art), _picture(picture), _text(text), _text2(text2) {
    setAcceptedMouseButtons(Qt::NoButton);
    rebuild();
}

void ScoreSymbolItem::setText(const QString& text) {
    if (text == _text)
        return;
    // Has to run before rebuild replaces the ink and plate, since the bounds come from them and
    // the scene must learn of the change while the old bounds still hold.
    prepareGeometryChange();
    _text = text;
    rebuild();
    update();
}

void ScoreSymbolItem::rebuild() {
    if (!_art)
        return;
    _ink = ScoreSymbols::ink(_symbol, _picture, _text, _text2);
    _plate = ScoreSymbols::plate(_symbol, _text);
}

QRectF ScoreSymbolItem::boundingRect() const {
    QRectF r = DisplayObject::boundingRect();
    const QRectF ink = _ink.boundingRect();
    if (!ink.isNull())
        r = r.isNull() ? ink : r.united(ink);
    if (!_plate.isNull())
        r = r.isNull() ? _plate : r.united(_plate);
    return r;
}

void ScoreSymbolItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                            QWidget* widget) {
    DisplayObject::paint(painter, option, widget);
    if (_ink.isEmpty() && _plate.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // The plate goes over the item's own drawing and under the ink, so lines behind the text are
    // hidden but the text is not.
    if (!_plate.isNull()) {
        painter->setBrush(Qt::white);
        painter->drawRect(_plate);
    }
    const unsigned colour =
        _symbol == ScoreSymbol::TabNote ? score_art::kTabTextColor : score_art::kSymbolColor;
    painter->setBrush(QColor::fromRgb(colour));
    painter->drawPath(_ink);
    painter->restore();
}

} // namespace velmora
