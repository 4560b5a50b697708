#pragma once

#include "assets/buttons/DrawnButton.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace velmora {

// One option control of the drawn settings panel: a rounded plate kHeight high, in the
// buttons' two greys with a white caption, kWidth wide or wider where its caption needs it, or
// a square filled with a colour (the cursor colours). It takes a press and release inside it
// as a click.
class SettingsOption : public DrawnButton {
    Q_OBJECT

public:
    static constexpr double kWidth = 130;
    static constexpr double kHeight = 56;
    // Room kept between a caption and the plate's sides.
    static constexpr double kCaptionMargin = 14;

    // A grey plate with a caption.
    explicit SettingsOption(const QString& caption);
    // A colour plate; a caption is written on it in captionColour.
    SettingsOption(QColor fill, const QString& caption = QString(),
                   QColor captionColour = Qt::white);

    const QString& caption() const { return _caption; }
    // The font the caption is written in.
    QFont captionFont() const;
    // Where the caption is written, centred.
    QRectF captionBox() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString _caption;
    QColor _fill;
    QColor _captionColour;
    bool _swatch;
    double _width;
};

} // namespace velmora
