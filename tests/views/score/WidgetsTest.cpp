// The four widgets and their edge cases.
#include "platform/display/Stage.h"
#include "platform/testing/ScopedPlatform.h"
#include "ui/ClipLayer.h"
#include "ui/Label.h"
#include "ui/RoundedBox.h"
#include "ui/ScrollBar.h"
#include "ui/ToggleButton.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <cmath>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace std::chrono_literals;

// Calls the item's paint() directly on a 200 by 200 image, in the item's own coordinates, so its
// position and children play no part. It suits items that do without the style option and the
// widget, and points inside the image.
QRgb pixelOf(DisplayObject* item, int x, int y) {
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    item->paint(&p, nullptr, nullptr);
    p.end();
    return image.pixel(x, y);
}

TEST(Label, DefaultsAreAnEmptyAutoSizedWhiteCentredField) {
    Label label;
    EXPECT_TRUE(label.text().isEmpty());
    EXPECT_TRUE(label.autoSize());
    EXPECT_EQ(label.textColor(), 0xFFFFFFu);
    EXPECT_EQ(label.size(), 18);
    EXPECT_EQ(label.font().pixelSize(), 18);
    EXPECT_EQ(label.font().family(), QStringLiteral("PT Sans"));
    EXPECT_FALSE(label.font().bold());
    EXPECT_FALSE(label.multiline());
    EXPECT_EQ(label.alignment(), QStringLiteral("center"));
    // The mask drops the vertical flags, which may be set alongside the horizontal alignment.
    EXPECT_EQ(label.document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(label.textInteractionFlags(), Qt::NoTextInteraction);
}

TEST(Label, FormatAppliesToTextSetLaterAndWidthFollowsTheText) {
    // A width of 0 asks for automatic sizing, while the 120 given further down fixes the width
    // whatever the text.
    Label label(QStringLiteral("Go"), 0x00AEEF, 24, 0, false, true, QStringLiteral("left"));
    const double shortWidth = label.width();
    label.setText(QStringLiteral("Go on and on"));
    EXPECT_GT(label.width(), shortWidth); // auto-sized, anchored left
    EXPECT_EQ(label.x(), 0);
    EXPECT_TRUE(label.font().bold());
    EXPECT_EQ(label.textColor(), 0x00AEEFu);
    EXPECT_GT(label.measuredWidth(), 0);
    // The measured width covers the text alone; the label's width also includes the margin around
    // it.
    EXPECT_LT(label.measuredWidth(), label.width());

    Label fixed(QStringLiteral("x"), 0, 18, 120);
    EXPECT_FALSE(fixed.autoSize());
    EXPECT_EQ(fixed.width(), 120);
    fixed.setText(QStringLiteral("a much longer text than before"));
    EXPECT_EQ(fixed.width(), 120);
}

TEST(Label, InputRestriction) {
    Label label;
    label.setInput(true);
    // The pattern mixes a range with a single character: 0 to 9 and the point. A null string lifts
    // the restriction again.
    label.setRestrict(QStringLiteral("0-9."));
    EXPECT_TRUE(label.accepts(u'5'));
    EXPECT_TRUE(label.accepts(u'.'));
    EXPECT_FALSE(label.accepts(u'a'));
    EXPECT_EQ(label.textInteractionFlags(), Qt::TextEditorInteraction);
    label.setRestrict(QString());
    EXPECT_TRUE(label.accepts(u'a'));
}

TEST(RoundedBox, WidthReadsBackExactlyAndColoursRepaint) {
    RoundedBox box(0x414042, 0x58595B, 100, 46);
    box.setWidth(33.3);
    EXPECT_EQ(box.width(), 33.3);
    // The box has to be wide enough again for the sampled column 50; at 33.3 that column would lie
    // outside it. Of the height 46, row 10 is in the upper half and row 40 in the lower.
    box.setWidth(100);
    EXPECT_EQ(QColor(pixelOf(&box, 50, 40)).rgb() & 0xFFFFFF, 0x414042u); // body below the half
    EXPECT_EQ(QColor(pixelOf(&box, 50, 10)).rgb() & 0xFFFFFF, 0x58595Bu); // top half
    box.updateCols(0x00AEEF, 0x7FD6F7);
    EXPECT_EQ(box.width(), 100);
    EXPECT_EQ(QColor(pixelOf(&box, 50, 40)).rgb() & 0xFFFFFF, 0x00AEEFu);
    EXPECT_EQ(QColor(pixelOf(&box, 50, 10)).rgb() & 0xFFFFFF, 0x7FD6F7u);
}

TEST(ToggleButton, WidthFromTextAndRecentringOnNewText) {
    ToggleButton button(QStringLiteral("Loop"));
    const double width = button.background()->width();
    // The text gets 10 px on each side. This is worked out once, at construction, as the longer
    // text below shows.
    EXPECT_EQ(width, std::round(button.label()->measuredWidth()) + 20);
    EXPECT_EQ(button.label()->y(), 10);
    EXPECT_EQ(button.background()->height(), 46);
    button.setText(QStringLiteral("A much longer label"));
    EXPECT_EQ(button.background()->width(), width); // the width stays
    // Recentring keeps to the unchanged width, so x turns negative once the label is wider than
    // the button.
    EXPECT_EQ(button.label()->x(), std::round((width - button.label()->width()) / 2));

    ToggleButton fixed(QStringLiteral("Stop"), true, 200);
    EXPECT_EQ(fixed.background()->width(), 200);
}

TEST(ToggleButton, StatesAndClicks) {
    ToggleButton button(QStringLiteral("Mix"));
    int clicks = 0;
    // The address of the counter serves as the listener's identity. The final count of 2 shows
    // that setState() sends no CLICK.
    button.events().addEventListener(&clicks, ToggleButton::CLICK, [&](const Event&) { ++clicks; });
    EXPECT_EQ(button.state(), QStringLiteral("up"));
    button.click();
    EXPECT_EQ(button.state(), QStringLiteral("down"));
    EXPECT_EQ(button.background()->bodyColour(), 0x00AEEFu);
    EXPECT_EQ(button.background()->topColour(), 0x7FD6F7u);
    button.setState(QStringLiteral("pressed"));
    EXPECT_EQ(button.state(), QStringLiteral("pressed"));    // stored unchanged
    EXPECT_EQ(button.background()->bodyColour(), 0x00AEEFu); // painted as down
    // A click goes to "up" from a state that is neither "up" nor "down", so it is not a plain swap
    // of two names.
    button.click();
    EXPECT_EQ(button.state(), QStringLiteral("up"));
    EXPECT_EQ(button.background()->bodyColour(), 0x414042u);
    EXPECT_EQ(clicks, 2);

    // With the second argument false, a click leaves the state alone.
    ToggleButton still(QStringLiteral("Play"), false);
    still.click();
    EXPECT_EQ(still.state(), QStringLiteral("up"));
    // The children take no pointer input: the button is hit as one piece.
    EXPECT_EQ(still.label()->acceptedMouseButtons(), Qt::NoButton);
    EXPECT_EQ(still.background()->acceptedMouseButtons(), Qt::NoButton);
}

// Content of a given height in a parent, with a bar beside it.
struct ScrollFixture {
    ScopedPlatform platform;
    Stage stage;
    DisplayObject* parent = stage.addChild(new DisplayObject());
    DisplayObject* content = new DisplayObject();
    ScrollBar* bar = nullptr;

    // The content is placed and drawn before the bar is made, because the bar takes its own place
    // and the viewport from the content at construction.
    explicit ScrollFixture(double height, bool mask = false) {
        content->setPos(30, 40);
        content->graphics().beginFill(Qt::red);
        content->graphics().drawRect(0, 0, 200, height);
        content->graphics().endFill();
        parent->addChild(content);
        bar = parent->addChild(new ScrollBar(content, mask));
    }
};

TEST(ScrollBar, PlacedBesideTheContent) {
    ScrollFixture f(1000);
    EXPECT_EQ(f.bar->x(), 30 + 200 + 10);
    EXPECT_EQ(f.bar->y(), 40);
    // The viewport has no height until setSize() gives the track a length.
    EXPECT_EQ(f.bar->viewport(), QRectF(30, 40, 200, 0));
    EXPECT_EQ(f.bar->thumb()->y(), 47);
}

TEST(ScrollBar, TallTrackHidesTheArrowsAndShowsTheTop) {
    ScrollFixture f(300);
    // Starts from a scrolled position. Once the content fits the track there is no thumb left to
    // bring it back, so setSize() has to return it to 40 itself.
    f.content->setY(-50);
    f.bar->setSize(300);
    EXPECT_FALSE(f.bar->upArrow()->isVisible());
    EXPECT_FALSE(f.bar->downArrow()->isVisible());
    EXPECT_TRUE(f.bar->graphics().isEmpty());
    EXPECT_TRUE(f.bar->thumb()->graphics().isEmpty());
    EXPECT_EQ(f.content->y(), 40);
}

TEST(ScrollBar, ThumbSizeAndTravel) {
    ScrollFixture f(1000);
    f.bar->setSize(400);
    EXPECT_TRUE(f.bar->upArrow()->isVisible());
    EXPECT_EQ(f.bar->downArrow()->y(), 354);
    // ceil((400 / 1000) x 306 / 2) x 2 = ceil(61.2) x 2 = 124.
    EXPECT_EQ(f.bar->thumbHeight(), 124);
    // Positions refer to the middle of the thumb. Each end keeps 47 px for an arrow plus half of
    // the thumb, so the middle runs from 109 to 291, and the content travels 1000 - 400 = 600
    // meanwhile.
    EXPECT_EQ(f.bar->minPos(), 47 + 62);
    EXPECT_EQ(f.bar->maxPos(), 400 - 47 - 62);
    EXPECT_EQ(f.bar->_lastPos, 109);
    f.bar->applyPosition(10000); // clamped to the end
    EXPECT_EQ(f.bar->_lastPos, 291);
    EXPECT_EQ(f.content->y(), 40 - 600);
    EXPECT_EQ(f.bar->thumb()->y(), 291 - 62);
}

TEST(ScrollBar, ShorterTrackMovesARememberedPositionToTheEnd) {
    ScrollFixture f(1000);
    f.bar->setSize(600);
    f.bar->applyPosition(f.bar->maxPos());
    // At track 600 the thumb is 304 high and its last position 401. Track 400 allows no more than
    // 291, so the remembered value has to be pulled back and the content moved with it.
    f.bar->setSize(400);
    EXPECT_EQ(f.bar->_lastPos, int(f.bar->maxPos()));
    EXPECT_EQ(f.content->y(), 40 - (1000 - 400)); // scrolled to its end
}

TEST(ScrollBar, HoldingAnArrowGlidesForTwoSeconds) {
    ScrollFixture f(1000);
    f.stage.setSize(800, 600);
    f.bar->setSize(400);
    // The down arrow starts at y 354 on this track, so y 380 hits it; y 10 further down is above
    // the thumb's range and hits the up arrow.
    f.bar->pointerDown(QPointF(20, 380)); // the down arrow
    f.platform.advance(1000ms);
    f.stage.dispatchEvent(Event(Stage::MOUSE_UP));
    const int stopped = f.bar->_lastPos;
    EXPECT_GT(stopped, f.bar->minPos());
    EXPECT_LT(stopped, f.bar->maxPos()); // part of the way
    // A glide that was merely paused or left running would move on during these three seconds.
    f.platform.advance(3000ms);
    EXPECT_EQ(f.bar->_lastPos, stopped); // stays where it stopped

    f.bar->pointerDown(QPointF(20, 380));
    f.platform.advance(2500ms);
    EXPECT_EQ(f.bar->_lastPos, int(f.bar->maxPos()));
    EXPECT_EQ(f.content->y(), 40 - 600); // exactly at the end
    f.stage.dispatchEvent(Event(Stage::MOUSE_UP));

    f.bar->pointerDown(QPointF(20, 10)); // the up arrow
    f.platform.advance(2500ms);
    EXPECT_EQ(f.content->y(), 40);
}

TEST(ScrollBar, DraggingTheTrackFollowsThePointer) {
    ScrollFixture f(1000);
    f.stage.setSize(800, 600);
    f.bar->setSize(400);
    // The pressed point becomes the middle of the thumb, hence a top of 200 - 62 = 138.
    f.bar->pointerDown(QPointF(20, 200));
    EXPECT_EQ(f.bar->_lastPos, 200);
    EXPECT_EQ(f.bar->thumb()->y(), 200 - 62);
}

TEST(ScrollBar, NoThumbTravelKeepsEverythingAtTheTop) {
    ScrollFixture f(101);
    // The travel is 100 - 94 = 6 and the thumb ceil(2.97) x 2 = 6, so both end positions are 50.
    // The share scrolled cannot be taken from a range of zero, and the content has to stay at its
    // start.
    f.bar->setSize(100); // thumb fills the whole travel
    f.bar->applyPosition(80);
    EXPECT_EQ(f.content->y(), 40);
}

TEST(ScrollBar, MaskClipsTheContentToItsViewport) {
    ScrollFixture f(1000, true);
    f.bar->setSize(300);
    ASSERT_NE(f.bar->mask(), nullptr);
    EXPECT_EQ(f.bar->mask()->pos(), QPointF(30, 40));
    EXPECT_EQ(f.bar->mask()->graphics().bounds(), QRectF(0, 0, 200, 300));
    // With a mask the content is moved from its parent into a clip layer. The clip rectangle is in
    // the old parent's coordinates, which is why the content keeps its position of 30, 40.
    auto* clip = dynamic_cast<ClipLayer*>(f.content->parentItem());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->clipRect(), QRectF(30, 40, 200, 300));
    EXPECT_EQ(f.content->pos(), QPointF(30, 40)); // same place, in the clip layer
}

} // namespace
} // namespace velmora
