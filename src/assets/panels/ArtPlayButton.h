#pragma once

#include "assets/buttons/DrawnButton.h"

namespace velmora {

// A round drawn play button of the panels: a burgundy disc with a gold rim and a cream
// triangle, diameter across.
class ArtPlayButton : public DrawnButton {
    Q_OBJECT

public:
    explicit ArtPlayButton(double diameter) : DrawnButton(diameter) {}

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

} // namespace velmora
