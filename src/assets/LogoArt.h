#pragma once

#include "platform/display/DisplayObject.h"

#include <QString>

namespace velmora {

// A variant's logo: an emblem of the instrument followed by the word mark "Velmora" and the
// instrument's name, 104 px high with its origin at the top left.
class LogoArt : public DisplayObject {
    Q_OBJECT

public:
    // The bowed emblems are drawn by ViolinDrawing; the fretted ones (Guitar, RoundBody, Lute)
    // by PluckedDrawing, each as its instrument's own shape.
    enum class Emblem { Violin, Cello, Guitar, RoundBody, Lute };

    static constexpr double kHeight = 104;

    LogoArt(Emblem emblem, const QString& instrument);

    const QString& instrument() const { return _instrument; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void paintEmblem(QPainter& painter) const;
    double wordX() const;

    Emblem _emblem;
    QString _instrument;
    double _width = 0;
};

} // namespace velmora
