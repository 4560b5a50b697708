#pragma once

#include "platform/Http.h"

#include <QString>

#include <chrono>

namespace velmora {

// Every request the app sends to its hosts, and every web page it opens there: the prefixes,
// the system and website bases at the current hosts (AppSettings), each endpoint's path and
// its query keys in their fixed order (values URL-encoded), and the one way to send them.
class HostApi {
public:
    HostApi() = delete;

    // The https and http schemes, each followed by the host-name label of every host.
    static QString securePrefix();
    static QString plainPrefix();
    // protocol + systemUrl, and the same with the plain prefix whatever the probe chose.
    static QString systemBase();
    static QString plainSystemBase();
    // protocol + websiteUrl.
    static QString websiteBase();

    // Moves to the backup hosts, then both the system and the website host to host when it
    // is a plain host name (HostAddress); anything else leaves the backup hosts.
    static void switchHost(const QString& host);

    // --- start-up ---
    // The protocol probe: always over the secure prefix.
    static QString isAliveUrl();
    static QString generalConfigUrl();
    static QString sessionConfigUrl();

    // --- content ---
    static QString contentPackUrl(const QString& pack);
    static QString updateCheckUrl();
    static QString updateArchiveUrl();

    // --- logs (their answers are ignored) ---
    // A routine played: its name, id, lesson name and runtime.
    static QString routineLogUrl(const QString& description, const QString& routineId,
                                 const QString& category, const QString& runtime);
    // 20 s of metronome practice, with the session's and the skill's names.
    static QString metronomeLogUrl(const QString& sessionName, const QString& skillsName);
    static QString scoreLogUrl(int score, const QString& routineId);
    // type: "skipped", "good" or "bad".
    static QString rateLogUrl(const QString& type);
    static QString emailCollectUrl(const QString& email);

    // --- plain-scheme requests ---
    static QString reportListUrl();
    static QString reportUrl(const QString& startDate);
    // fileName as the report answer gives it, sent as one path segment.
    static QString reportImageUrl(const QString& fileName);
    static QString audioIntroductionUrl();

    // --- web pages and mail at the website host ---
    static QString homePageUrl();
    static QString supportPageUrl();
    static QString licencePageUrl();
    // A mailto: link to the support mailbox at the website host (without its port).
    static QString supportMailUrl();

    // GET url; done gets the answer, or a failure once timeout has passed without one (a
    // later answer is then dropped). No timeout when it is zero. Dropped when context goes.
    static void get(const QString& url, Http::Callback done, QObject* context = nullptr,
                    std::chrono::milliseconds timeout = std::chrono::milliseconds(0));
    // GET url for its effect only: the answer and any failure are ignored.
    static void inform(const QString& url, QObject* context = nullptr);
};

} // namespace velmora
