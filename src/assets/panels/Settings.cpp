#include "assets/panels/Settings.h"

#include "assets/buttons/Close.h"
#include "assets/panels/SettingsOption.h"

#include <QFont>
#include <QPainter>

namespace velmora {

namespace {
constexpr double kTitleHeight = 56;
constexpr double kColumn1 = 40;
constexpr double kColumn2 = Settings::kSeparatorX + 30;
constexpr double kGroupTop = 80;
constexpr double kGroupGap = 112;
constexpr double kCaptionWidth = 420;
constexpr double kCaptionHeight = 40;
constexpr double kOptionGap = 12;
} // namespace

Settings::Settings() {
    setName(QStringLiteral("Settings"));
    addGroup(QStringLiteral("Metronome sound"), kColumn1, kGroupTop,
             {{"drumBtn", new SettingsOption(QStringLiteral("Drum"))},
              {"tickBtn", new SettingsOption(QStringLiteral("Tick"))},
              {"synthBtn", new SettingsOption(QStringLiteral("Synth"))}});
    addGroup(QStringLiteral("Smart tab"), kColumn1, kGroupTop + kGroupGap,
             {{"smartTabOn", new SettingsOption(QStringLiteral("On"))},
              {"smartTabOff", new SettingsOption(QStringLiteral("Off"))}});
    addGroup(QStringLiteral("Strings in pairs"), kColumn1, kGroupTop + 2 * kGroupGap,
             {{"stringsInPairsOn", new SettingsOption(QStringLiteral("On"))},
              {"stringsInPairsOff", new SettingsOption(QStringLiteral("Off"))}});
    addGroup(QStringLiteral("Fingering"), kColumn1, kGroupTop + 3 * kGroupGap,
             {{"fingeringTable", new SettingsOption(QStringLiteral("From the table"))},
              {"fingeringTeacher", new SettingsOption(QStringLiteral("As a teacher writes"))}});
    addGroup(QStringLiteral("Cursor colour"), kColumn2, kGroupTop,
             {{"blueOption", new SettingsOption(QColor(0x00AEEF))},
              {"redOption", new SettingsOption(QColor(0xEF0037))},
              {"greenOption", new SettingsOption(QColor(0x00BC33))},
              {"greyOption", new SettingsOption(QColor(0x999999))},
              {"hideOption",
               new SettingsOption(QColor(0xFFFFFF), QStringLiteral("Hide"), QColor(0x58595B))}});
    addGroup(QStringLiteral("Upcoming notes"), kColumn2, kGroupTop + kGroupGap,
             {{"upcomingOn", new SettingsOption(QStringLiteral("On"))},
              {"upcomingOff", new SettingsOption(QStringLiteral("Off"))},
              {"upcomingTemporary", new SettingsOption(QStringLiteral("Temporary"))}});
    addGroup(QStringLiteral("Scrolling"), kColumn2, kGroupTop + 2 * kGroupGap,
             {{"skip", new SettingsOption(QStringLiteral("Skip"))},
              {"slide", new SettingsOption(QStringLiteral("Slide"))},
              {"hold", new SettingsOption(QStringLiteral("Hold"))}});
    _close = addChild(new Close);
    _close->setName(QStringLiteral("closeBtn"));
    _close->setPos(kWidth - Close::kSize / 2 - Close::kCentreX - 12, -2);
}

void Settings::addGroup(const QString& caption, double x, double y,
                        const QList<QPair<QString, SettingsOption*>>& options) {
    _captions.append({caption, QPointF(x, y)});
    double ox = x;
    for (const auto& [name, option] : options) {
        option->setName(name);
        option->setPos(ox, y + kCaptionHeight);
        addChild(option);
        ox += option->boundingRect().width() + kOptionGap;
    }
}

QRectF Settings::captionBox(QPointF at) {
    return QRectF(at, QSizeF(kCaptionWidth, kCaptionHeight - 6));
}

QFont Settings::captionFont() {
    QFont caption(QStringLiteral("PT Sans"));
    caption.setPixelSize(24);
    return caption;
}

SettingsOption* Settings::option(const QString& name) const {
    return childByName<SettingsOption>(name);
}

QRectF Settings::boundingRect() const {
    return QRectF(0, 0, kWidth, kHeight);
}

void Settings::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 230));
    painter->drawRoundedRect(boundingRect(), 25, 25);
    // Title bar.
    QPainterPath bar;
    bar.addRoundedRect(QRectF(0, 0, kWidth, kTitleHeight), 25, 25);
    QPainterPath lower;
    lower.addRect(QRectF(0, kTitleHeight / 2, kWidth, kTitleHeight / 2));
    painter->setBrush(QColor(0x00AEEF));
    painter->drawPath(bar.united(lower));
    QFont title(QStringLiteral("PT Sans"));
    title.setPixelSize(30);
    title.setBold(true);
    painter->setFont(title);
    painter->setPen(Qt::white);
    painter->drawText(QRectF(0, 0, kWidth, kTitleHeight), Qt::AlignCenter,
                      QStringLiteral("Settings"));
    // Separator between the columns.
    painter->setPen(QPen(QColor(0x58595B), 2));
    painter->drawLine(QPointF(kSeparatorX, kGroupTop), QPointF(kSeparatorX, kHeight - 30));
    // Captions.
    painter->setFont(captionFont());
    painter->setPen(Qt::white);
    for (const auto& [text, at] : _captions)
        painter->drawText(captionBox(at), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

} // namespace velmora
