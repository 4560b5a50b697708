#pragma once

#include "platform/display/DisplayObject.h"

namespace velmora {

class ArtButton;
class ArtText;
class ArtTextButton;

// The drawn rate prompt: a board with five gold stars, the question ("reviewText"), a good
// and a bad rating button ("goodKeyBtn", "badKeyBtn") and a close button ("closeBtn").
class Review : public DisplayObject {
    Q_OBJECT

public:
    static constexpr double kWidth = 560;
    static constexpr double kHeight = 300;

    Review();

    ArtButton* closeBtn() const { return _closeBtn; }
    ArtTextButton* goodKeyBtn() const { return _good; }
    ArtTextButton* badKeyBtn() const { return _bad; }
    ArtText* reviewText() const { return _text; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    ArtButton* _closeBtn;
    ArtTextButton* _good;
    ArtTextButton* _bad;
    ArtText* _text;
};

} // namespace velmora
