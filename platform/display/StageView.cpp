#include "platform/display/StageView.h"

#include "platform/PlatformTunables.h"
#include "platform/display/Stage.h"

#include <QResizeEvent>
#include <QScreen>

namespace velmora {

StageView::StageView(Stage& stage, QWidget* parent)
    : QGraphicsView(stage.scene(), parent), _stage(stage) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::black);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    setMouseTracking(true);
    resize(platform_config::kDefaultWindowSize);
}

QSize StageView::firstSize(QSize available) {
    const QSize preferred = platform_config::kDefaultWindowSize;
    if (!available.isValid() ||
        (preferred.width() <= available.width() && preferred.height() <= available.height()))
        return preferred;
    const QSize room = available - platform_config::kWindowFrameAllowance;
    return preferred.boundedTo(room).expandedTo(QSize(1, 1));
}

void StageView::fitToScreen() {
    if (const QScreen* s = screen())
        resize(firstSize(s->availableSize()));
}

void StageView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    const QSize size = viewport()->size();
    _stage.setSize(size.width(), size.height());
    setSceneRect(0, 0, size.width(), size.height());
}

} // namespace velmora
