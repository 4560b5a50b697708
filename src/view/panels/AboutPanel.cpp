#include "view/panels/AboutPanel.h"

#include "assets/ArtButton.h"
#include "assets/ArtText.h"
#include "assets/StartupArtwork.h"
#include "assets/panels/AboutViolin.h"
#include "assets/panels/ArtTextButton.h"
#include "controller/HostApi.h"
#include "model/AppSettings.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"

#include <cmath>
#include <map>

namespace velmora {

namespace {
const std::map<QString, QString> kWords{
    {QStringLiteral("doublebass"), QStringLiteral("DoubleBass")},
    {QStringLiteral("acousticguitar"), QStringLiteral("AcousticGuitar")},
    {QStringLiteral("electricguitar"), QStringLiteral("ElectricGuitar")},
    {QStringLiteral("bassguitar"), QStringLiteral("BassGuitar")},
};
} // namespace

QString AboutPanel::artworkName(const QString& softwareVariant) {
    const QString variant = StartupArtwork::variantOf(softwareVariant);
    if (variant.isEmpty())
        return {};
    const auto it = kWords.find(variant);
    return QStringLiteral("About") +
           (it != kWords.end() ? it->second : variant.left(1).toUpper() + variant.mid(1));
}

AboutPanel::AboutPanel() : ModalPanel(&AppSettings::aboutButton) {
    setName(QStringLiteral("aboutPanel"));
    // The artwork of the program's instrument.
    _art = addChild(AboutViolin::forVariant(AppSettings::softwareVariant));
    _art->setScaleX(AppSettings::magnificationFactor);
    _art->setScaleY(AppSettings::magnificationFactor);
    _art->versionNum()->setText(QStringLiteral("Version: ") + AppSettings::version);
    _art->closeBtn()->setOnClick([this] { close(); });
    _art->siteBtn()->setOnClick([this] { openSite(); });
    _art->emailBtn()->setOnClick([this] { openEmail(); });
    _art->licenseBtn()->setOnClick([this] { openLicense(); });
}

void AboutPanel::layout(Stage& s) {
    const double m = AppSettings::magnificationFactor;
    _art->setPos(centredX(s, AboutViolin::kWidth * m),
                 std::round((s.stageHeight() - AboutViolin::kHeight * m) / 2));
}

void AboutPanel::openSite() {
    Platform::device().openUrl(HostApi::homePageUrl());
}

void AboutPanel::openEmail() {
    Platform::device().openUrl(HostApi::supportMailUrl());
}

void AboutPanel::openLicense() {
    Platform::device().openUrl(HostApi::licencePageUrl());
}

} // namespace velmora
