// The start-up and about artwork of every variant: each draws its own instrument, and the bowed
// ones keep their pictures.
#include "StageImage.h"
#include "assets/ArtText.h"
#include "assets/LogoArt.h"
#include "assets/StartupArtwork.h"
#include "assets/VariantLogo.h"
#include "assets/ViolinStartupArt.h"
#include "assets/panels/AboutViolin.h"
#include "model/InstrumentVariant.h"
#include "platform/display/Stage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::testing {
namespace {

// Left of the panels' titles only the instrument is drawn (no text, so no font in the picture).
constexpr int kPictureWidth = 290;

QImage render(DisplayObject& art, QSize size) {
    return renderAlone(art, size);
}

// The start-up panel at its first frame (panel and instrument) and the about panel's picture.
QImage startupPicture(const QString& variant) {
    std::unique_ptr<ViolinStartupArt> art(StartupArtwork::create(variant));
    return render(*art, QSize(int(ViolinStartupArt::kWidth), int(ViolinStartupArt::kHeight)));
}

QImage aboutPicture(const QString& variant) {
    std::unique_ptr<AboutViolin> art(AboutViolin::forVariant(variant));
    return render(*art, QSize(int(AboutViolin::kWidth), int(AboutViolin::kHeight)))
        .copy(0, 0, kPictureWidth, int(AboutViolin::kHeight));
}

QString checksum(const QImage& image) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)),
                                    qsizetype(image.width()) * 4));
    return QString::fromLatin1(hash.result().toHex());
}

// The share of the picture's pixels (left of the titles) that differ clearly.
double differingShare(const QImage& a, const QImage& b) {
    int differ = 0;
    int all = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            differ += std::abs(qRed(pa) - qRed(pb)) + std::abs(qGreen(pa) - qGreen(pb)) +
                          std::abs(qBlue(pa) - qBlue(pb)) >
                      48;
            ++all;
        }
    }
    return double(differ) / all;
}

const char* const kFretted[] = {"mandolin",       "banjo",          "ukulele",    "bouzouki",
                                "acousticguitar", "electricguitar", "bassguitar", "lute"};

TEST(InstrumentArtwork, BowedPicturesAreUnchanged) {
    // Checksums of the pictures as they were drawn before the fretted instruments had their own.
    const struct {
        const char* variant;
        const char* startup;
        const char* about;
    } rows[] = {
        {"violin", "f9a19125bcfc76c13e2fcace2fecd9d0e435598d",
         "14fa0ca4167046432dec3710623b8f0c95248953"},
        {"viola", "b357a37dfd6caf9425b884bd152ebc50d68bf73c",
         "4d2f72cbd319e63db6eec2253c7e644d216a3e51"},
        {"cello", "b8e4368c0952157c331c0117166cd2fe6bf4c4ae",
         "b6d016beecc664fdb72ba3c1b5077cfb8b2894aa"},
        {"doublebass", "6fefbe638be866e6039f65af3ea98cf29a4f7c6c",
         "7d777ba7c02dbf18ce64b6a8c3672faddbffafb0"},
        {"fiddle", "8ac7990c65c159384cf71859e351570a26a3adeb",
         "09978e90160c8d45672e50b38d4c880bd9958cb9"},
        // A name of no variant keeps the violin's.
        {"kazoo", "f9a19125bcfc76c13e2fcace2fecd9d0e435598d",
         "14fa0ca4167046432dec3710623b8f0c95248953"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.variant);
        EXPECT_EQ(checksum(startupPicture(QLatin1String(row.variant))), row.startup);
        EXPECT_EQ(checksum(aboutPicture(QLatin1String(row.variant))), row.about);
    }
}

TEST(InstrumentArtwork, EachFrettedVariantDrawsItsOwnInstrumentAndNamesIt) {
    const QImage violinStartup = startupPicture(QStringLiteral("violin"));
    const QImage violinAbout = aboutPicture(QStringLiteral("violin"));
    std::vector<QImage> startups;
    std::vector<QImage> abouts;
    for (const char* name : kFretted) {
        SCOPED_TRACE(name);
        const QString variant = QLatin1String(name);
        const InstrumentVariant& row = *InstrumentVariant::find(variant);
        std::unique_ptr<ViolinStartupArt> startup(StartupArtwork::create(variant));
        EXPECT_EQ(startup->title(), QLatin1String(row.title));
        std::unique_ptr<AboutViolin> about(AboutViolin::forVariant(variant));
        EXPECT_EQ(about->title(), QLatin1String(row.title));
        EXPECT_EQ(about->name(), QStringLiteral("About") + row.word());

        startups.push_back(startupPicture(variant));
        abouts.push_back(aboutPicture(variant));
        EXPECT_GT(differingShare(startups.back(), violinStartup), 0.06);
        EXPECT_GT(differingShare(abouts.back(), violinAbout), 0.06);
    }
    for (size_t i = 0; i < startups.size(); ++i) {
        for (size_t j = i + 1; j < startups.size(); ++j) {
            SCOPED_TRACE(std::string(kFretted[i]) + " against " + kFretted[j]);
            EXPECT_GT(differingShare(startups[i], startups[j]), 0.06);
            EXPECT_GT(differingShare(abouts[i], abouts[j]), 0.06);
        }
    }
}

// The logos' emblems (left of the word mark) show each fretted variant's own instrument.
TEST(InstrumentArtwork, FrettedLogosShowTheirOwnInstrument) {
    std::vector<QImage> emblems;
    for (const char* name : kFretted) {
        std::unique_ptr<LogoArt> logo(createVariantLogo(QLatin1String(name)));
        emblems.push_back(render(*logo, QSize(250, int(LogoArt::kHeight))));
    }
    const auto differing = [](const QImage& a, const QImage& b) {
        int differ = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x)
                differ += a.pixel(x, y) != b.pixel(x, y);
        }
        return double(differ) / (a.width() * a.height());
    };
    for (size_t i = 0; i < emblems.size(); ++i) {
        for (size_t j = i + 1; j < emblems.size(); ++j)
            EXPECT_GT(differing(emblems[i], emblems[j]), 0.1) << kFretted[i] << " " << kFretted[j];
    }
}

// With VELMORA_ART_DIR set, writes every variant's start-up panel (at its second frame, with
// the loading message), about panel and logo there as PNG files, to look at.
TEST(InstrumentArtwork, WritesThePanelsWhenAskedTo) {
    const QString dir = qEnvironmentVariable("VELMORA_ART_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "VELMORA_ART_DIR not set";
    QDir().mkpath(dir);
    for (const char* name : InstrumentVariant::names()) {
        const QString variant = QLatin1String(name);
        std::unique_ptr<ViolinStartupArt> startup(StartupArtwork::create(variant));
        startup->gotoAndStop(2);
        startup->message()->setText(QStringLiteral("Updating content, may take up to 15 seconds."));
        EXPECT_TRUE(
            render(*startup, QSize(int(ViolinStartupArt::kWidth), int(ViolinStartupArt::kHeight)))
                .save(dir + QStringLiteral("/startup-%1.png").arg(variant)));
        std::unique_ptr<AboutViolin> about(AboutViolin::forVariant(variant));
        about->versionNum()->setText(QStringLiteral("Version: 1.0.m"));
        EXPECT_TRUE(render(*about, QSize(int(AboutViolin::kWidth), int(AboutViolin::kHeight)))
                        .save(dir + QStringLiteral("/about-%1.png").arg(variant)));
        std::unique_ptr<LogoArt> logo(createVariantLogo(variant));
        const QRectF box = logo->boundingRect();
        EXPECT_TRUE(render(*logo, QSize(int(std::ceil(box.width())), int(box.height())))
                        .save(dir + QStringLiteral("/logo-%1.png").arg(variant)));
    }
}

} // namespace
} // namespace velmora::testing
