#pragma once

#include "platform/display/DisplayObject.h"

#include <functional>

namespace velmora {

// A square step button: a blue plate with a white triangle pointing up or down, kSize
// across. A press on it calls the press handler at once (the owner repeats while held).
class StepArrow : public DisplayObject {
    Q_OBJECT

public:
    static constexpr double kSize = 60;

    explicit StepArrow(bool up);

    bool up() const { return _up; }
    void setOnPress(std::function<void()> onPress) { _onPress = std::move(onPress); }
    // What a press does, also for callers that press it in code.
    void press();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool _up;
    std::function<void()> _onPress;
};

} // namespace velmora
