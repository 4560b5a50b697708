#pragma once

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <vector>

class QPainter;

namespace velmora {

// A list of vector shapes (lines, rectangles, rounded rectangles, circles, ellipses, quadratic
// curves) with the line and fill style in force when each was drawn. Paths begun with moveTo
// collect lineTo / curveTo segments until the next moveTo, shape, style change or endFill.
class Graphics {
public:
    void clear();

    // Line style for what follows; thickness 0 is a hairline, a negative one means no line.
    void lineStyle(double thickness, QColor color = Qt::black, double alpha = 1.0);
    // Fill for what follows, until endFill().
    void beginFill(QColor color, double alpha = 1.0);
    void beginBrushFill(const QBrush& brush); // gradients and the like
    void endFill();

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double x, double y);
    void drawRect(double x, double y, double width, double height);
    // Corners are ellipses of ellipseWidth x ellipseHeight (height defaults to the width).
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = -1);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);

    bool isEmpty() const { return _shapes.empty() && _path.isEmpty(); }
    // Everything drawn, line widths included.
    QRectF bounds() const;
    void paint(QPainter* painter) const;

private:
    struct Shape {
        QPainterPath path;
        QPen pen;
        QBrush brush;
    };
    void flushPath();
    void addShape(QPainterPath path);

    std::vector<Shape> _shapes;
    QPainterPath _path; // the open path of moveTo / lineTo / curveTo
    QPen _pen{Qt::NoPen};
    QBrush _brush{Qt::NoBrush};
};

} // namespace velmora
