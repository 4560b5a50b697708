#include "platform/display/StageView.h"

#include "platform/PlatformTunables.h"
#include "platform/display/Stage.h"

#include <QResizeEvent>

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

void StageView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    const QSize size = viewport()->size();
    _stage.setSize(size.width(), size.height());
    setSceneRect(0, 0, size.width(), size.height());
}

} // namespace velmora
