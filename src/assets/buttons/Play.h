#pragma once

#include "assets/buttons/DrawnButton.h"

namespace velmora {

// The drawn play button: a blue disc with a ring and a white triangle pointing right, drawn
// at kSize x kSize. Mirrored (a negative horizontal scale) it points left.
class Play : public DrawnButton {
    Q_OBJECT

public:
    static constexpr double kSize = 276;

    Play();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

} // namespace velmora
