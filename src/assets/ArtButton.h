#pragma once

#include "assets/buttons/DrawnButton.h"

namespace velmora {

// A round drawn button with a cross (the close button of the start-up artwork), diameter
// across; the pointer input switch of the stage applies as to every child.
class ArtButton : public DrawnButton {
    Q_OBJECT

public:
    explicit ArtButton(double diameter) : DrawnButton(diameter) {}

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

} // namespace velmora
