#pragma once

#include "platform/display/DisplayObject.h"

#include <QList>

namespace velmora {

class ArtButton;
class ArtText;
class ArtTextButton;

// The drawn report view, over the list panel and of its size, with three frames: 1 the week's
// summary (six figures in cards), 2 the practice chart's frame with the scores beside it, 3
// the wide frame of the routine chart. Children: "backBtn", the page buttons "navOne",
// "navTwo" and "navThree", "dateText" (every frame), the six figures "practiceTimeText",
// "activityLevelText", "totalRoutinePlaysText", "uniqueRoutinePlaysText", "mostPlayedText",
// "leastPlayedText" (frame 1) and "scoresText" (frame 2).
class Reportdata : public DisplayObject {
    Q_OBJECT

public:
    static constexpr double kWidth = 950;
    static constexpr double kHeight = 620;

    Reportdata();

    int totalFrames() const { return 3; }
    int currentFrame() const { return _frame; }
    // Shows the given frame (clamped to 1..totalFrames) and stays there.
    void gotoAndStop(int frame);

    ArtTextButton* backBtn() const { return _backBtn; }
    ArtTextButton* navOne() const { return _navOne; }
    ArtTextButton* navTwo() const { return _navTwo; }
    ArtTextButton* navThree() const { return _navThree; }
    ArtText* dateText() const { return _dateText; }
    ArtText* practiceTimeText() const { return _figures[0]; }
    ArtText* activityLevelText() const { return _figures[1]; }
    ArtText* totalRoutinePlaysText() const { return _figures[2]; }
    ArtText* uniqueRoutinePlaysText() const { return _figures[3]; }
    ArtText* mostPlayedText() const { return _figures[4]; }
    ArtText* leastPlayedText() const { return _figures[5]; }
    ArtText* scoresText() const { return _scoresText; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    ArtTextButton* _backBtn;
    ArtTextButton* _navOne;
    ArtTextButton* _navTwo;
    ArtTextButton* _navThree;
    ArtText* _dateText;
    QList<ArtText*> _figures;
    ArtText* _scoresText;
    int _frame = 1;
};

} // namespace velmora
