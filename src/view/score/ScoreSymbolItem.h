#pragma once

#include "engraving/ScoreSymbol.h"
#include "platform/display/DisplayObject.h"

#include <QPainterPath>

namespace velmora {

// A score symbol on screen: its artwork (ink over an optional white plate) above its own
// drawing (ledger lines, stem, dots), with child symbols (flags) on top.
class ScoreSymbolItem : public DisplayObject {
    Q_OBJECT

public:
    // art false: a bare container that shows only its own drawing.
    ScoreSymbolItem(ScoreSymbol symbol, bool art = true, int picture = 0, const QString& text = {},
                    const QString& text2 = {});

    ScoreSymbol symbol() const { return _symbol; }
    int entry() const { return _entry; }
    void setEntry(int entry) { _entry = entry; }
    // The text child (noteField of a TabNote, beats of a Time).
    const QString& text() const { return _text; }
    void setText(const QString& text);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void rebuild();

    ScoreSymbol _symbol;
    bool _art;
    int _picture;
    QString _text;
    QString _text2;
    int _entry = -1;
    QPainterPath _ink;
    QRectF _plate;
};

} // namespace velmora
