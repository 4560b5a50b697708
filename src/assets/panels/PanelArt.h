#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace velmora {

// The look shared by the drawn panels: a dark wood board with a gold rim, a serif title over a
// fading gold rule, cream text.
class PanelArt {
public:
    PanelArt() = delete;

    static inline const QColor kGold{0xD8B46A};
    static inline const QColor kRim{0xC9A45C};
    static inline const QColor kCream{0xF3E2C0};
    static inline const QColor kMuted{0xBFA98A};
    static inline const QColor kInset{0x120805};

    static QFont serif(double pixelSize, bool italic = false, int weight = QFont::Normal);
    static QFont sans(double pixelSize, bool bold = false);

    // The board filling box.
    static void paintBoard(QPainter& painter, const QRectF& box);
    // A title with its left end at (x, baseline top y) and a rule under it, ruleWidth long.
    static void paintTitle(QPainter& painter, double x, double y, const QString& title,
                           double ruleWidth);
    // A darker recessed field (for figures, pictures and lists).
    static void paintInset(QPainter& painter, const QRectF& box, double radius = 10);
};

} // namespace velmora
