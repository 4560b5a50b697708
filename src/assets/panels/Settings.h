#pragma once

#include "platform/display/DisplayObject.h"

#include <QFont>

namespace velmora {

class Close;
class SettingsOption;

// The drawn settings panel: a dark rounded plate with a blue title bar, a white caption over
// each group and the named option controls of every group ("drumBtn", "tickBtn", "synthBtn";
// "smartTabOn", "smartTabOff"; "stringsInPairsOn", "stringsInPairsOff"; "blueOption",
// "redOption", "greenOption", "greyOption", "hideOption"; "upcomingOn", "upcomingOff",
// "upcomingTemporary"; "skip", "slide", "hold"; "fingeringTable", "fingeringTeacher") and the
// close button "closeBtn". kWidth x
// kHeight, origin at the top left.
class Settings : public DisplayObject {
    Q_OBJECT

public:
    static constexpr double kWidth = 940;
    // Below the panel's top at 76, its bottom stays inside the smallest window (600 high).
    static constexpr double kHeight = 524;
    // The line between the two columns of groups.
    static constexpr double kSeparatorX = 470;

    Settings();

    SettingsOption* option(const QString& name) const;
    Close* closeBtn() const { return _close; }
    // The groups' captions with the top left of each one's box, the box a caption is written
    // in (left-aligned) and its font.
    const QList<QPair<QString, QPointF>>& captions() const { return _captions; }
    static QRectF captionBox(QPointF at);
    static QFont captionFont();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // A caption and its row of options from (x, y).
    void addGroup(const QString& caption, double x, double y,
                  const QList<QPair<QString, SettingsOption*>>& options);

    Close* _close;
    QList<QPair<QString, QPointF>> _captions; // text and place
};

} // namespace velmora
