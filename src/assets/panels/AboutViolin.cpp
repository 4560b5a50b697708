#include "assets/panels/AboutViolin.h"

#include "assets/ArtButton.h"
#include "assets/ArtText.h"
#include "assets/PluckedDrawing.h"
#include "assets/ViolinDrawing.h"
#include "assets/panels/ArtTextButton.h"
#include "assets/panels/PanelArt.h"
#include "model/InstrumentVariant.h"

#include <QPainter>
#include <QRadialGradient>

namespace velmora {

namespace {
constexpr double kCloseDiameter = 30;
constexpr double kMargin = 14;
constexpr double kTextLeft = 296;
constexpr double kTextWidth = 270;
constexpr double kButtonWidth = 200;

ArtTextButton* link(const char* name, const QString& text, double y) {
    auto* button = new ArtTextButton(text, kButtonWidth, 38);
    button->setName(QLatin1String(name));
    button->setPos(kTextLeft, y);
    return button;
}
} // namespace

AboutViolin::AboutViolin(const QString& title, const BowedShape& shape)
    : _title(title), _shape(shape) {
    setName(QStringLiteral("About") + QString(title).remove(QLatin1Char(' ')));
    _closeBtn = new ArtButton(kCloseDiameter);
    _closeBtn->setName(QStringLiteral("closeBtn"));
    _closeBtn->setPos(kWidth - kCloseDiameter - kMargin, kMargin);
    addChild(_closeBtn);
    _version = new ArtText(kTextWidth, 24, PanelArt::sans(15), PanelArt::kMuted,
                           Qt::AlignLeft | Qt::AlignVCenter);
    _version->setName(QStringLiteral("versionNum"));
    _version->setPos(kTextLeft, 184);
    addChild(_version);
    _site = addChild(link("siteBtn", QStringLiteral("Website"), 226));
    _email = addChild(link("emailBtn", QStringLiteral("E-mail support"), 274));
    _license = addChild(link("licenseBtn", QStringLiteral("Software licence"), 322));
}

AboutViolin::AboutViolin(const QString& title, const PluckedShape& shape) : AboutViolin(title) {
    _plucked = shape;
}

AboutViolin* AboutViolin::forVariant(const QString& softwareVariant) {
    const InstrumentVariant* variant = InstrumentVariant::find(softwareVariant);
    if (!variant)
        return new AboutViolin;
    const QString title = QString::fromLatin1(variant->title);
    const QString name = QString::fromLatin1(variant->name);
    if (variant->bowed)
        return new AboutViolin(title, BowedShape::of(name));
    return new AboutViolin(title, PluckedShape::of(name));
}

QRectF AboutViolin::boundingRect() const {
    return QRectF(0, 0, kWidth, kHeight);
}

void AboutViolin::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    PanelArt::paintBoard(p, boundingRect());

    QRadialGradient glow(QPointF(150, 200), 170);
    glow.setColorAt(0, QColor(232, 150, 70, 95));
    glow.setColorAt(0.6, QColor(170, 80, 30, 30));
    glow.setColorAt(1, QColor(120, 50, 20, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(150, 200), 170, 170);

    if (_plucked)
        PluckedDrawing::paintStanding(p, *_plucked, QPointF(148, 196), -11, QPointF(252, 338));
    else
        paintBowed(p);

    p.setPen(PanelArt::kGold);
    p.setFont(PanelArt::serif(44, false, QFont::Bold));
    p.drawText(QRectF(kTextLeft, 44, kTextWidth, 56), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Velmora"));
    p.setPen(PanelArt::kCream);
    p.setFont(PanelArt::serif(30, true));
    p.drawText(QRectF(kTextLeft + 4, 98, kTextWidth, 38), Qt::AlignLeft | Qt::AlignTop, _title);
    QLinearGradient rule(kTextLeft, 0, kTextLeft + 240, 0);
    rule.setColorAt(0, PanelArt::kRim);
    rule.setColorAt(1, QColor(201, 164, 92, 0));
    p.setPen(QPen(QBrush(rule), 1.5));
    p.drawLine(QPointF(kTextLeft, 146), QPointF(kTextLeft + 240, 146));
    p.setPen(PanelArt::kMuted);
    p.setFont(PanelArt::sans(15));
    p.drawText(QRectF(kTextLeft, 154, kTextWidth, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Lessons that play along with you."));
    p.restore();
}

void AboutViolin::paintBowed(QPainter& p) const {
    p.save();
    p.translate(60, 350);
    p.rotate(-58);
    ViolinDrawing::paintBow(p, 330);
    p.restore();
    p.save();
    p.translate(150, 196);
    p.rotate(-12);
    p.scale(0.84, 0.84);
    p.translate(0, -18);
    ViolinDrawing::paintInstrument(p, _shape);
    p.restore();
}

} // namespace velmora
