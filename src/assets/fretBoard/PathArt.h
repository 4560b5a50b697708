#pragma once

#include "assets/fretBoard/Tintable.h"
#include "platform/display/DisplayObject.h"

#include <QPainterPath>

namespace velmora {

// Artwork made of one filled outline (holes by the odd-even rule) in one colour.
class PathArt : public DisplayObject, public Tintable {
    Q_OBJECT

public:
    PathArt(QPainterPath path, QColor color);

    const QPainterPath& path() const { return _path; }
    QColor color() const { return _color; }
    void setTint(std::optional<QColor> color) override;
    std::optional<QColor> tint() const override { return _tint; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPainterPath _path;
    QColor _color;
    std::optional<QColor> _tint;
};

} // namespace velmora
