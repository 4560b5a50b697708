#include "QtPrinters.h"
#include "StageImage.h"
#include "assets/ArtButton.h"
#include "assets/ArtText.h"
#include "assets/StartupArtwork.h"
#include "assets/ViolinStartupArt.h"
#include "platform/display/Stage.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

QImage render(ViolinStartupArt& art) {
    return renderAlone(art, QSize(int(ViolinStartupArt::kWidth), int(ViolinStartupArt::kHeight)),
                       QImage::Format_ARGB32);
}

TEST(StartupArtwork, ChoosesTheFirstVariantNameInOrder) {
    EXPECT_EQ(StartupArtwork::variantOf("violin"), "violin");
    EXPECT_EQ(StartupArtwork::variantOf("violinviola"), "violin");
    EXPECT_EQ(StartupArtwork::variantOf("fiddleviolin"), "violin");
    EXPECT_EQ(StartupArtwork::variantOf("bassguitar"), "bassguitar");
    EXPECT_EQ(StartupArtwork::variantOf("electricbanjo"), "banjo");
    EXPECT_EQ(StartupArtwork::variantOf("kazoo"), "");
}

TEST(StartupArtwork, SecondFrameShowsTheCloseButtonAndTheMessage) {
    ViolinStartupArt art;
    EXPECT_EQ(art.currentFrame(), 1);
    EXPECT_FALSE(art.closeBtn()->isVisible());
    art.gotoAndStop(2);
    EXPECT_TRUE(art.closeBtn()->isVisible());
    EXPECT_TRUE(art.message()->isVisible());
    art.gotoAndStop(9);
    EXPECT_EQ(art.currentFrame(), 2);
    EXPECT_EQ(art.closeBtn()->name(), "closeBtn");
    EXPECT_EQ(art.message()->name(), "message");
    const QRectF button = art.closeBtn()->mapRectToParent(art.closeBtn()->boundingRect());
    EXPECT_GT(button.left(), ViolinStartupArt::kWidth / 2);
    EXPECT_LT(button.top(), ViolinStartupArt::kHeight / 4);
    EXPECT_EQ(art.width(), ViolinStartupArt::kWidth);
}

TEST(StartupArtwork, DrawsAnOpaquePanelWithAVarnishedViolin) {
    ViolinStartupArt art;
    art.gotoAndStop(2);
    art.message()->setText(QStringLiteral("Updating content, may take up to 15 seconds."));
    const QImage image = render(art);
    if (!qEnvironmentVariableIsEmpty("VELMORA_ART_PNG"))
        image.save(qEnvironmentVariable("VELMORA_ART_PNG"));
    // Inside the rounded corners everything is opaque.
    for (const QPoint p : {QPoint(30, 30), QPoint(570, 350), QPoint(300, 190)})
        EXPECT_EQ(qAlpha(image.pixel(p)), 255) << p.x() << "," << p.y();
    // The corner outside the rounding stays clear.
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
    // Warm orange-brown varnish somewhere on the lower bout of the violin.
    int varnish = 0;
    for (int y = 200; y < 330; y += 4) {
        for (int x = 80; x < 240; x += 4) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            varnish += c.red() > 150 && c.green() > 60 && c.green() < c.red() && c.blue() < 90;
        }
    }
    EXPECT_GT(varnish, 100);
}

} // namespace
} // namespace velmora::testing
