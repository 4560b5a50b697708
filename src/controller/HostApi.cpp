/*
 * Builds the request and page addresses from the current AppSettings and sends requests through
 * Platform::http. A typical builder joins a base, a path constant and the pairs encoded by query
 * or andQuery. Hosts, variant and version are read at the moment of the call, so an address built
 * before switchHost keeps the old host. get can set a time limit of its own on a request, while
 * inform discards the outcome.
 */
#include "controller/HostApi.h"

#include "config/BuildConfig.h"
#include "controller/HostAddress.h"
#include "controller/ServerLinkTunables.h"
#include "model/AppSettings.h"
#include "platform/Platform.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace velmora {

namespace {

// Paths at the system host.
constexpr const char* kIsAlive = "/variant_system_v2/isalive.php";
// The trailing "?" belongs to the path, so the builders append their pairs without adding one.
constexpr const char* kGeneralConfig = "/variant_system_v2/software_configure_general.php?";
constexpr const char* kSessionConfig = "/variant_system_v2/product_configure_general.php?";
constexpr const char* kContentPack = "/variant_system_v2/software_download_content.zip?";
constexpr const char* kUpdateCheck = "/variant_system_v2/software_update.php?";
constexpr const char* kRepository = "/variant_repository/";
constexpr const char* kRoutineLog = "/variant_system_v2/software_log_routine.php?";
constexpr const char* kScoreLog = "/variant_system_v2/software_log_score.php?";
constexpr const char* kRateLog = "/variant_system_v2/software_log_rate.php?";
constexpr const char* kEmailCollect = "/variant_system_v2/software_email_collect.php?";
constexpr const char* kReportList = "/variant_system_v2/software_report_list.php?";
constexpr const char* kReport = "/variant_system_v2/software_report_generator.php?";
constexpr const char* kImages = "/variant_images/";
// Ends in the middle of a file name, which audioIntroductionUrl completes with the variant and
// ".mp3".
constexpr const char* kMedia = "/variant_media/audio_introduction_";
// Pages at the website host.
constexpr const char* kSupportPage = "/support.html";
constexpr const char* kLicencePage = "/software-licence.html";

using Pairs = std::initializer_list<std::pair<const char*, QString>>;

// "k1=v1&k2=v2", every value URL-encoded.
QString query(Pairs pairs) {
    QString text;
    for (const auto& [key, value] : pairs) {
        // An earlier pair leaves at least its key and "=" in text, so this also holds after an
        // empty value.
        if (!text.isEmpty())
            text += QLatin1Char('&');
        // Only the value is encoded, so a key has to be a literal that is already fit for a URL.
        text += QLatin1String(key) + QLatin1Char('=') + Http::urlEncode(value);
    }
    return text;
}

// The query after a path that ends in "?", beginning with "&" as the host expects.
QString andQuery(Pairs pairs) {
    // After a path ending in "?" the address reads "?&key=value".
    return QLatin1Char('&') + query(pairs);
}

QString variant() {
    // Returned unencoded: query encodes it, and builders that put it into a path must call
    // Http::urlEncode themselves.
    return AppSettings::softwareVariant;
}

} // namespace

QString HostApi::securePrefix() {
    return QStringLiteral("https://") + QStringLiteral(VELMORA_HOST_LABEL);
}

QString HostApi::plainPrefix() {
    return QStringLiteral("http://") + QStringLiteral(VELMORA_HOST_LABEL);
}

QString HostApi::systemBase() {
    // protocol has to hold the scheme and the host label together, as securePrefix gives them,
    // since nothing is added before systemUrl.
    return AppSettings::protocol + AppSettings::systemUrl;
}

QString HostApi::plainSystemBase() {
    return plainPrefix() + AppSettings::systemUrl;
}

QString HostApi::websiteBase() {
    return AppSettings::protocol + AppSettings::websiteUrl;
}

void HostApi::switchHost(const QString& host) {
    // The backups go in first, so an empty or refused host still ends on them; GeneralConfigLoader
    // passes an empty text for just that when its attempts at the current host run out.
    AppSettings::systemUrl = AppSettings::systemUrlBackup;
    AppSettings::websiteUrl = AppSettings::websiteUrlBackup;
    // A host that is not a plain host name (it could bring a path or a scheme) counts as none.
    if (!host.isEmpty() && HostAddress::isValid(host)) {
        AppSettings::systemUrl = host;
        AppSettings::websiteUrl = host;
    }
}

QString HostApi::isAliveUrl() {
    return securePrefix() + AppSettings::systemUrl + QLatin1String(kIsAlive);
}

QString HostApi::generalConfigUrl() {
    return systemBase() + QLatin1String(kGeneralConfig) +
           andQuery({{"software_variant", variant()}});
}

QString HostApi::sessionConfigUrl() {
    return systemBase() + QLatin1String(kSessionConfig) +
           andQuery({{"software_variant", variant()},
                     {"software_unique_id", AppSettings::softwareUniqueId}});
}

QString HostApi::contentPackUrl(const QString& pack) {
    return systemBase() + QLatin1String(kContentPack) +
           query({{"content_pack", pack},
                  {"software_version", AppSettings::version},
                  {"software_variant", variant()},
                  {"software_platform", AppSettings::platform}});
}

QString HostApi::updateCheckUrl() {
    return systemBase() + QLatin1String(kUpdateCheck) +
           query({{"software_variant", variant()}, {"software_version", AppSettings::version}});
}

QString HostApi::updateArchiveUrl() {
    // The variant is part of the file name here, so a variant "x" asks for "x_update.zip".
    return systemBase() + QLatin1String(kRepository) + Http::urlEncode(variant()) +
           QStringLiteral("_update.zip");
}

QString HostApi::routineLogUrl(const QString& description, const QString& routineId,
                               const QString& category, const QString& runtime) {
    return systemBase() + QLatin1String(kRoutineLog) +
           andQuery({{"software_variant", variant()},
                     {"routine_description", description},
                     {"routine_id", routineId},
                     {"routine_category", category},
                     {"routine_time", runtime}});
}

QString HostApi::metronomeLogUrl(const QString& sessionName, const QString& skillsName) {
    // Uses the routine log's endpoint with its own fields: the fixed id 0 stands where a routine's
    // id would be, and the skill goes out as routine_type.
    return systemBase() + QLatin1String(kRoutineLog) +
           andQuery({{"routine_id", QStringLiteral("0")},
                     {"routine_description", sessionName},
                     {"routine_level", QStringLiteral("Metronome")},
                     {"routine_type", skillsName},
                     {"routine_time", QStringLiteral("20")},
                     {"software_variant", variant()}});
}

QString HostApi::scoreLogUrl(int score, const QString& routineId) {
    return systemBase() + QLatin1String(kScoreLog) +
           andQuery({{"score", QString::number(score)},
                     {"software_variant", variant()},
                     {"routine_id", routineId}});
}

QString HostApi::rateLogUrl(const QString& type) {
    return systemBase() + QLatin1String(kRateLog) +
           query({{"type", type}, {"software_variant", variant()}});
}

QString HostApi::emailCollectUrl(const QString& email) {
    return systemBase() + QLatin1String(kEmailCollect) + query({{"email", email}});
}

QString HostApi::reportListUrl() {
    return plainSystemBase() + QLatin1String(kReportList) +
           andQuery({{"software_variant", variant()}});
}

QString HostApi::reportUrl(const QString& startDate) {
    return plainSystemBase() + QLatin1String(kReport) +
           query({{"start_date", startDate}, {"software_variant", variant()}});
}

QString HostApi::reportImageUrl(const QString& fileName) {
    return plainSystemBase() + QLatin1String(kImages) + Http::urlEncode(fileName);
}

QString HostApi::audioIntroductionUrl() {
    // For a variant "x" the address ends in "audio_introduction_x.mp3?&software_variant=x".
    return plainSystemBase() + QLatin1String(kMedia) + Http::urlEncode(variant()) +
           QStringLiteral(".mp3?") + andQuery({{"software_variant", variant()}});
}

QString HostApi::homePageUrl() {
    return websiteBase();
}

QString HostApi::supportPageUrl() {
    return websiteBase() + QLatin1String(kSupportPage);
}

QString HostApi::licencePageUrl() {
    return websiteBase() + QLatin1String(kLicencePage);
}

QString HostApi::supportMailUrl() {
    // Cuts at the first colon, so "host:8080" gives "host"; a host without a port stays whole.
    const QString host = AppSettings::websiteUrl.section(QLatin1Char(':'), 0, 0);
    return QStringLiteral("mailto:") + QLatin1String(server_link::kSupportMailbox) +
           QLatin1Char('@') + host;
}

void HostApi::get(const QString& url, Http::Callback done, QObject* context,
                  std::chrono::milliseconds timeout) {
    // Zero or less means no limit, so the request goes out without the shared state below.
    if (timeout <= std::chrono::milliseconds(0)) {
        Platform::http().get(url, std::move(done), context);
        return;
    }
    // Whichever comes first, the answer or the time limit, is delivered; the other is dropped.
    struct Pending {
        Http::Callback done;
        TimerId timer = 0;
        bool finished = false;
    };
    // Shared by both callbacks, which can outlive this call; the state goes when the last of them
    // is released.
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    // The timer starts before the request, so its id is already stored if the answer comes during
    // the get call itself.
    pending->timer = Platform::clock().singleShot(
        timeout,
        [pending] {
            if (pending->finished)
                return;
            // Set before done runs, so that nothing done sets off can deliver a second result. The
            // request itself is not cancelled; its answer is dropped when it comes.
            pending->finished = true;
            pending->done(HttpResult::failure(QStringLiteral("timed out")));
        },
        context);
    Platform::http().get(
        url,
        [pending](const HttpResult& result) {
            if (pending->finished)
                return;
            pending->finished = true;
            Platform::clock().cancel(pending->timer);
            pending->done(result);
        },
        context);
}

void HostApi::inform(const QString& url, QObject* context) {
    Platform::http().get(
        url, [](const HttpResult&) {}, context);
}

} // namespace velmora
