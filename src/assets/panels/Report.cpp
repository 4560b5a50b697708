#include "assets/panels/Report.h"

#include "assets/ArtButton.h"
#include "assets/ArtText.h"
#include "assets/panels/PanelArt.h"

#include <QPainter>

namespace velmora {

namespace {
constexpr double kCloseDiameter = 30;
constexpr double kMargin = 18;
constexpr double kLeft = 48;
} // namespace

Report::Report() {
    setName(QStringLiteral("Report"));
    _closeBtn = new ArtButton(kCloseDiameter);
    _closeBtn->setName(QStringLiteral("closeBtn"));
    _closeBtn->setPos(kWidth - kCloseDiameter - kMargin, kMargin);
    addChild(_closeBtn);
    // Room for the three lines of the no-reports message.
    _message = new ArtText(kWidth - 2 * kLeft, 86, PanelArt::sans(18), PanelArt::kCream,
                           Qt::AlignHCenter | Qt::AlignVCenter);
    _message->setName(QStringLiteral("reportInitialMessage"));
    _message->setPos(kLeft, 88);
    addChild(_message);
}

QRectF Report::boundingRect() const {
    return QRectF(0, 0, kWidth, kHeight);
}

void Report::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    PanelArt::paintBoard(*painter, boundingRect());
    PanelArt::paintTitle(*painter, kLeft, 30, QStringLiteral("Practice Reports"), 360);
    painter->setPen(PanelArt::kMuted);
    painter->setFont(PanelArt::sans(15));
    painter->drawText(QRectF(kLeft, kHeight - 60, kWidth - 2 * kLeft, 30), Qt::AlignCenter,
                      QStringLiteral("Choose a week to see how your practice went."));
    painter->restore();
}

} // namespace velmora
