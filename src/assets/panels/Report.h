#pragma once

#include "platform/display/DisplayObject.h"

namespace velmora {

class ArtButton;
class ArtText;

// The drawn practice-report list panel: a board titled "Practice Reports" with a close button
// (child "closeBtn"), a message line (child "reportInitialMessage") and room below it for the
// week menu (menuX, menuTop).
class Report : public DisplayObject {
    Q_OBJECT

public:
    static constexpr double kWidth = 950;
    static constexpr double kHeight = 620;
    static constexpr double kMenuWidth = 370;
    static constexpr double kMenuX = (kWidth - kMenuWidth) / 2;
    static constexpr double kMenuTop = 170;

    Report();

    ArtButton* closeBtn() const { return _closeBtn; }
    ArtText* reportInitialMessage() const { return _message; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    ArtButton* _closeBtn;
    ArtText* _message;
};

} // namespace velmora
