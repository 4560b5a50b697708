#pragma once

// One display object drawn alone on a stage of the given size, into a transparent image.
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"

#include <QImage>
#include <QPainter>

namespace velmora::testing {

inline QImage renderAlone(DisplayObject& item, QSize size,
                          QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
    Stage stage;
    stage.setSize(size.width(), size.height());
    stage.addChild(&item);
    QImage image(size, format);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    stage.scene()->render(&painter, image.rect(), image.rect());
    painter.end();
    stage.removeChild(&item);
    return image;
}

} // namespace velmora::testing
