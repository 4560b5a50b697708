#include "platform/display/Graphics.h"

#include "platform/display/DisplayObject.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace velmora;

namespace {
QImage render(QGraphicsScene& scene, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    return image;
}
} // namespace

TEST(Graphics, FillsAndLinesLandWhereDrawn) {
    QGraphicsScene scene;
    auto* shape = new DisplayObject;
    scene.addItem(shape);
    Graphics& g = shape->graphics();
    g.beginFill(QColor(0x2E558B));
    g.drawRect(10, 10, 20, 10);
    g.endFill();
    g.lineStyle(2, Qt::white);
    g.moveTo(0, 40);
    g.lineTo(60, 40);
    g.lineStyle(-1);
    g.beginFill(Qt::red);
    g.drawCircle(50, 15, 5);
    g.endFill();

    const QImage image = render(scene, {64, 64});
    EXPECT_EQ(image.pixelColor(20, 15), QColor(0x2E558B));
    EXPECT_EQ(image.pixelColor(5, 15), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(30, 40), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(50, 15), QColor(Qt::red));
    EXPECT_EQ(shape->boundingRect(), QRectF(-1, 10, 62, 31)); // line half-width included
}

TEST(Graphics, ClearEmptiesAndUnfilledPathOnlyStrokes) {
    Graphics g;
    g.lineStyle(1, Qt::white);
    g.moveTo(0, 0);
    g.curveTo(10, 10, 20, 0);
    EXPECT_FALSE(g.isEmpty());
    g.clear();
    EXPECT_TRUE(g.isEmpty());
    EXPECT_TRUE(g.bounds().isNull());
}
