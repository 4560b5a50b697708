#pragma once

#include "platform/DisplayObject.h"

#include <functional>

namespace velmora {

// A round drawn button with a cross (the close button of panels). A press and release inside
// it is a click; the pointer input switch of the stage applies as to every child.
class ArtButton : public DisplayObject {
    Q_OBJECT

public:
    explicit ArtButton(double diameter);

    void setOnClick(std::function<void()> onClick) { _onClick = std::move(onClick); }
    // What a click does, also for callers that press it in code.
    void click();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    double _diameter;
    bool _hover = false;
    std::function<void()> _onClick;
};

} // namespace velmora
