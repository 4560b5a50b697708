#pragma once

#include "assets/PluckedShape.h"
#include "assets/ViolinDrawing.h"
#include "platform/display/DisplayObject.h"

#include <optional>

namespace velmora {

class ArtButton;
class ArtText;

// The drawn start-up panel of an instrument (the violin's unless another is named): a dark wood
// panel with the instrument and its bow (a fretted one with its plectrum, or alone), the name of
// the app, a close button (child "closeBtn") and a message line (child "message"). It has two
// frames: 1 shows the panel and the instrument only, 2 the complete panel.
class ViolinStartupArt : public DisplayObject {
    Q_OBJECT

public:
    static constexpr double kWidth = 600;
    static constexpr double kHeight = 380;

    // title: the instrument's name in the app's name ("Violin", "Double Bass"); shape: its
    // drawing.
    explicit ViolinStartupArt(const QString& title = QStringLiteral("Violin"),
                              const BowedShape& shape = BowedShape());
    // A fretted instrument's panel.
    ViolinStartupArt(const QString& title, const PluckedShape& shape);

    const QString& title() const { return _title; }

    int totalFrames() const { return 2; }
    int currentFrame() const { return _frame; }
    // Shows the given frame (clamped to 1..totalFrames) and stays there.
    void gotoAndStop(int frame);

    ArtButton* closeBtn() const { return _closeBtn; }
    ArtText* message() const { return _message; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void paintPanel(QPainter& painter) const;
    void paintTitle(QPainter& painter) const;
    void paintBowed(QPainter& painter) const;

    QString _title;
    BowedShape _shape;
    std::optional<PluckedShape> _plucked;
    int _frame = 1;
    ArtButton* _closeBtn = nullptr;
    ArtText* _message = nullptr;
};

} // namespace velmora
