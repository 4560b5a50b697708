#include "assets/score/EasyTab.h"

#include "assets/score/ScoreButtonColors.h"
#include "engraving/ScoreFont.h"

#include <QPainter>

namespace velmora {

namespace {
constexpr double kWidth = 130;
constexpr double kHeight = 60;
constexpr double kTextSize = 32;
} // namespace

EasyTab::EasyTab() {
    using namespace score_buttons;
    _bck = addChild(new DisplayObject());
    _bck->setName(QStringLiteral("bck"));
    Graphics& g = _bck->graphics();
    g.lineStyle(4, QColor::fromRgb(kEasyRim));
    g.beginFill(QColor::fromRgb(kEasyPlate));
    g.drawRoundRect(2, 2, kWidth - 4, kHeight - 4, 30, 30);
    g.endFill();
    // The plate stacks behind this item, which paints the word over it.
    _bck->setFlag(QGraphicsItem::ItemStacksBehindParent, true);
    _bck->setAcceptedMouseButtons(Qt::NoButton);
    const QPainterPath text = ScoreFont::instance().text(QStringLiteral("EASY"), kTextSize, true);
    const QRectF r = text.boundingRect();
    _text = text.translated(kWidth / 2 - r.center().x(), kHeight / 2 - r.center().y());
}

QRectF EasyTab::boundingRect() const {
    return QRectF(0, 0, kWidth, kHeight);
}

void EasyTab::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgb(score_buttons::kInk));
    painter->drawPath(_text);
    painter->restore();
}

} // namespace velmora
