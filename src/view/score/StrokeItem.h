#pragma once

#include "engraving/ScorePrimitives.h"

#include <QGraphicsItem>

namespace velmora {

// One straight line with its own pen rules: lines that do not scale keep their device width,
// and snapped lines sit on whole device pixels (crisp bar lines at any zoom).
class StrokeItem : public QGraphicsItem {
public:
    explicit StrokeItem(const score::Stroke& stroke, int entry = -1);

    const score::Stroke& stroke() const { return _stroke; }
    int entry() const { return _entry; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    score::Stroke _stroke;
    int _entry;
};

} // namespace velmora
