#pragma once

#include "assets/PluckedShape.h"
#include "assets/ViolinDrawing.h"
#include "platform/display/DisplayObject.h"

#include <optional>

namespace velmora {

class ArtButton;
class ArtText;
class ArtTextButton;

// The drawn about panel of an instrument (the violin's unless another is named): the instrument
// on the left with its bow (a fretted one with its plectrum, or alone), the app's name, the
// version line ("versionNum"), the links "siteBtn", "emailBtn" and "licenseBtn" and a close
// button ("closeBtn").
class AboutViolin : public DisplayObject {
    Q_OBJECT

public:
    static constexpr double kWidth = 600;
    static constexpr double kHeight = 400;

    // The about panel of a variant's instrument, named "About" + its words (AboutViolin,
    // AboutDoubleBass); the violin's by default.
    explicit AboutViolin(const QString& title = QStringLiteral("Violin"),
                         const BowedShape& shape = BowedShape());
    // A fretted instrument's panel.
    AboutViolin(const QString& title, const PluckedShape& shape);
    // The panel of softwareVariant's instrument (chosen like the start-up artwork); the
    // violin's for a variant of none.
    static AboutViolin* forVariant(const QString& softwareVariant);

    const QString& title() const { return _title; }

    ArtButton* closeBtn() const { return _closeBtn; }
    ArtTextButton* siteBtn() const { return _site; }
    ArtTextButton* emailBtn() const { return _email; }
    ArtTextButton* licenseBtn() const { return _license; }
    ArtText* versionNum() const { return _version; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void paintBowed(QPainter& painter) const;

    QString _title;
    BowedShape _shape;
    std::optional<PluckedShape> _plucked;
    ArtButton* _closeBtn;
    ArtTextButton* _site;
    ArtTextButton* _email;
    ArtTextButton* _license;
    ArtText* _version;
};

} // namespace velmora
