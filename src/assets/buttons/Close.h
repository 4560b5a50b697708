#pragma once

#include "assets/buttons/DrawnButton.h"

namespace velmora {

// The drawn close button of panels: a blue disc with a white ring and a white cross, kSize
// across, its middle kCentreX right of its origin (panels place it by that point less 7).
class Close : public DrawnButton {
    Q_OBJECT

public:
    static constexpr double kSize = 60;
    static constexpr double kCentreX = 7;

    Close();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

} // namespace velmora
