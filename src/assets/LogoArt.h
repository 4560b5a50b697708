#pragma once

#include "platform/display/DisplayObject.h"

#include <QString>

namespace velmora {

// A variant's logo: an emblem of the instrument followed by the word mark "Velmora" and the
// instrument's name, 104 px high with its origin at the top left, at most kMostWidth wide (a
// long name is drawn condensed to fit).
class LogoArt : public DisplayObject {
    Q_OBJECT

public:
    // The bowed emblems are drawn by ViolinDrawing; a fretted one by PluckedDrawing, as its
    // instrument's own shape.
    enum class Emblem { Violin, Cello, Plucked };

    static constexpr double kHeight = 104;
    // At the information bar's scale of 0.4 on the narrowest window (1000 px) the logo then
    // stays clear of the tempo on its right.
    static constexpr double kMostWidth = 720;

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
    double _wordsScale = 1; // horizontal, below 1 for a name too long for kMostWidth
};

} // namespace velmora
