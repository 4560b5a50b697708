#pragma once

#include "assets/fretBoard/BoardStyle.h"
#include "platform/display/DisplayObject.h"

#include <QImage>

namespace velmora {

// The painted neck of a board: the end beyond the nut, the nut, the tapering board with its
// grain, binding and inlays. withShortString adds the peg of a banjo's short string.
class BoardPicture : public DisplayObject {
    Q_OBJECT

public:
    BoardPicture(const BoardStyle& style, bool withShortString);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The board's edges at x.
    double topAt(double x) const;
    double bottomAt(double x) const;
    double wireX(int n) const;

private:
    // Paints the whole picture in item coordinates.
    void paintPicture(QPainter* painter) const;
    void paintHead(QPainter* painter) const;
    void paintBoard(QPainter* painter) const;
    void paintInlays(QPainter* painter) const;
    void paintNut(QPainter* painter) const;
    void paintShortStringPeg(QPainter* painter) const;

    BoardStyle _style;
    bool _withShortString;
    // The picture drawn once at the scale it is shown at, then copied on every repaint.
    QImage _cache;
    QSizeF _cacheScale;
};

} // namespace velmora
