#pragma once

#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/display/DisplayObject.h"

namespace velmora {

class ViolinStartupArt;

// The start-up panel: shows the instrument's artwork, fetches the general configuration
// (retries, backup host, out-of-service redirects, scrambled cache), fills AppSettings from
// it, records the first run and dispatches CONFIG_READY once. It stays until the root removes
// it, and shows in its message why the start cannot go on when it cannot.
class StartupPanel : public DisplayObject {
    Q_OBJECT

public:
    static inline const QString CACHE_FILE = QStringLiteral("staticconfig.txt");
    static inline const QString USAGE_RECORD = QStringLiteral("firstrun.txt");
    static inline const QString MESSAGE_OFFLINE = QStringLiteral("Error: Internet not found.");
    static inline const QString MESSAGE_UPDATING =
        QStringLiteral("Updating content, may take up to 15 seconds.");

    // Builds the artwork and sends the first configuration request.
    StartupPanel();
    ~StartupPanel() override;

    ViolinStartupArt* artwork() const { return _art; }
    QString message() const;
    int configAttempts() const { return _configAttempts; }

    // The configuration request address at the current hosts.
    static QString configUrl();

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void fetchGeneralConfig();
    void onGeneralConfigAnswer(const HttpResult& result);
    void onGeneralConfigError();
    void switchHost(const QString& host);
    // False when the text is not a configuration.
    bool applyGeneralConfig(const QString& text, bool fromCache);
    void applyCache();
    void recordUsage();
    void setMessage(const QString& text);
    void centre();

    ViolinStartupArt* _art = nullptr;
    int _configAttempts = 0;
    int _redirects = 0;
    TimerId _retry = 0;
    bool _ready = false;
    bool _readyPending = false;
};

} // namespace velmora
