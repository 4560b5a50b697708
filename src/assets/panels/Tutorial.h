#pragma once

#include "platform/display/DisplayObject.h"

namespace velmora {

class ArtButton;
class ArtPlayButton;
class ArtText;

// The drawn audio tutorial panel: a board titled "Audio Tutorial" with a line on what the
// recording tells, a close button ("closeBtn"), a large play button ("playtutorialKeyBtn")
// and the status line under it ("tuitionCount", hidden at first).
class Tutorial : public DisplayObject {
    Q_OBJECT

public:
    static constexpr double kWidth = 560;
    static constexpr double kHeight = 330;

    Tutorial();

    ArtButton* closeBtn() const { return _closeBtn; }
    ArtPlayButton* playtutorialKeyBtn() const { return _play; }
    ArtText* tuitionCount() const { return _count; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    ArtButton* _closeBtn;
    ArtPlayButton* _play;
    ArtText* _count;
};

} // namespace velmora
