#pragma once

#include "assets/buttons/DrawnButton.h"

namespace velmora {

// The drawn close button of panels: a blue disc with a white ring and a white cross, drawn at
// kSize x kSize.
class Close : public DrawnButton {
    Q_OBJECT

public:
    static constexpr double kSize = 60;

    Close();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

} // namespace velmora
