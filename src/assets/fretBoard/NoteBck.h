#pragma once

#include "assets/fretBoard/Glow.h"
#include "assets/fretBoard/Tintable.h"
#include "platform/display/DisplayObject.h"

#include <optional>

namespace velmora {

// The round background of a note marker, centred on its origin, with an optional glow.
class NoteBck : public DisplayObject, public Tintable {
    Q_OBJECT

public:
    static constexpr double kRadius = 17;

    NoteBck();

    void setTint(std::optional<QColor> color) override;
    std::optional<QColor> tint() const override { return _tint; }
    void setGlow(std::optional<Glow> glow);
    const std::optional<Glow>& glow() const { return _glow; }
    // A ring of this colour round the edge (the next note at a place that is sounding).
    void setRing(std::optional<QColor> color);
    const std::optional<QColor>& ring() const { return _ring; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    std::optional<QColor> _tint;
    std::optional<Glow> _glow;
    std::optional<QColor> _ring;
};

} // namespace velmora
