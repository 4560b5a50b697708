#include "assets/panels/Tutorial.h"

#include "assets/ArtButton.h"
#include "assets/ArtText.h"
#include "assets/panels/ArtPlayButton.h"
#include "assets/panels/PanelArt.h"

#include <QPainter>

namespace velmora {

namespace {
constexpr double kCloseDiameter = 30;
constexpr double kMargin = 18;
constexpr double kLeft = 40;
constexpr double kPlayDiameter = 110;
} // namespace

Tutorial::Tutorial() {
    setName(QStringLiteral("Tutorial"));
    _closeBtn = new ArtButton(kCloseDiameter);
    _closeBtn->setName(QStringLiteral("closeBtn"));
    _closeBtn->setPos(kWidth - kCloseDiameter - kMargin, kMargin);
    addChild(_closeBtn);
    _play = new ArtPlayButton(kPlayDiameter);
    _play->setName(QStringLiteral("playtutorialKeyBtn"));
    _play->setPos((kWidth - kPlayDiameter) / 2, 150);
    addChild(_play);
    _count = new ArtText(kWidth - 2 * kLeft, 40, PanelArt::serif(28, false, QFont::Bold),
                         PanelArt::kCream, Qt::AlignCenter);
    _count->setName(QStringLiteral("tuitionCount"));
    _count->setPos(kLeft, 185);
    _count->setVisible(false);
    addChild(_count);
}

QRectF Tutorial::boundingRect() const {
    return QRectF(0, 0, kWidth, kHeight);
}

void Tutorial::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    PanelArt::paintBoard(p, boundingRect());
    PanelArt::paintTitle(p, kLeft, 26, QStringLiteral("Audio Tutorial"), 300);
    p.setPen(PanelArt::kMuted);
    p.setFont(PanelArt::sans(16));
    p.drawText(QRectF(kLeft, 84, kWidth - 2 * kLeft, 56), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("A short spoken tour of the app: choosing a lesson, playing "
                              "along with the score and the fingerboard, and the practice "
                              "tools."));
    p.setPen(QColor(191, 169, 138, 160));
    p.setFont(PanelArt::sans(13));
    p.drawText(QRectF(kLeft, kHeight - 46, kWidth - 2 * kLeft, 24), Qt::AlignCenter,
               QStringLiteral("Turn your sound on to listen."));
    p.restore();
}

} // namespace velmora
