#pragma once

#include "platform/display/DisplayObject.h"

#include <QPainterPath>

namespace velmora {

// Easy-fingering toggle artwork: the word "EASY" over a plate, the child named "bck", whose
// opacity tells whether the easy fingering is on. 130 x 60, origin at the top left.
class EasyTab : public DisplayObject {
    Q_OBJECT

public:
    EasyTab();

    DisplayObject* bck() const { return _bck; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    DisplayObject* _bck;
    QPainterPath _text;
};

} // namespace velmora
