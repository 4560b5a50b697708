#pragma once

#include "platform/display/DisplayObject.h"

#include <functional>

namespace velmora {

// Base of the drawn buttons: a square picture of a fixed native size that takes a press and
// release inside it as a click and shows the hand pointer. While clicks are off it still takes
// the pointer (the press goes no further) but ignores it; with pointer input off it lets the
// pointer through to what lies beneath.
class DrawnButton : public DisplayObject {
    Q_OBJECT

public:
    explicit DrawnButton(double size);

    void setOnClick(std::function<void()> onClick) { _onClick = std::move(onClick); }
    // What a click does, also for callers that press it in code (ignored while clicks are off).
    void click();

    bool takesClicks() const { return _takesClicks; }
    void setTakesClicks(bool takes) { _takesClicks = takes; }
    bool takesPointer() const { return acceptedMouseButtons() != Qt::NoButton; }
    void setTakesPointer(bool takes);

    double size() const { return _size; }
    bool hovered() const { return _hover; }

    QRectF boundingRect() const override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    double _size;
    bool _takesClicks = true;
    bool _hover = false;
    std::function<void()> _onClick;
};

} // namespace velmora
