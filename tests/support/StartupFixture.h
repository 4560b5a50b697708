/*
 * Gives startup tests a stage, shared settings pointed at test hosts, and builders for the URLs
 * and content files involved. The constructor resets the settings before it fills in the hosts,
 * then listens on the stage so that events collects the type of each recorded event. A test
 * typically writes files, drives the store and checks events, count or read.
 */
#pragma once

#include "QtPrinters.h"
#include "controller/DataController.h"
#include "controller/HostApi.h"
#include "events/AppEvent.h"
#include "model/AppSettings.h"
#include "model/RoutineState.h"
#include "platform/display/Stage.h"
#include "platform/testing/ScopedPlatform.h"
#include "platform/testing/ZipBuilder.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <memory>

namespace velmora::testing {

using namespace std::chrono_literals;

// The system and website addresses get different primary hosts but share the one backup, so a
// request to the backup host does not by itself tell which of the two it stands in for.
inline const QString kPrimary = QStringLiteral("primary.test");
inline const QString kBackup = QStringLiteral("backup.test");
inline const QString kWebsite = QStringLiteral("web.test");

// A fresh platform of test doubles, a stage, fresh shared state and a fresh content store;
// records the application events sent on the stage.
class StartupFixture : public ::testing::Test {
protected:
    StartupFixture() {
        AppSettings::reset();
        RoutineState::reset();
        DataController::destroyInstance();
        AppSettings::protocol = HostApi::plainPrefix();
        AppSettings::systemUrl = kPrimary;
        AppSettings::systemUrlBackup = kBackup;
        AppSettings::websiteUrl = kWebsite;
        AppSettings::websiteUrlBackup = kBackup;
        stage = std::make_unique<Stage>();
        stage->setSize(1280, 800);
        for (const QString& type :
             {AppEvent::PROTOCOL, AppEvent::CONFIG_READY, AppEvent::CONTENT_LOADED,
              AppEvent::LESSON, AppEvent::ROUTINE_LOADED, DataController::CONTENT_FAILED}) {
            stage->addEventListener(this, type, [this](const Event& event) {
                events.append(event.type());
                // Only an AppEvent carries data, so another kind of event adds to events alone;
                // from then on the same index in eventData no longer belongs to the same event.
                if (auto* e = dynamic_cast<const AppEvent*>(&event))
                    eventData.append(e->data());
            });
        }
    }
    ~StartupFixture() override {
        DataController::destroyInstance();
        stage.reset();
        AppSettings::reset();
        RoutineState::reset();
    }

    int count(const QString& type) const { return int(events.count(type)); }
    DataController& store() { return DataController::getInstance(); }
    Files& files() { return *platform.files; }

    // Writes a text file of the storage at once.
    void write(const QString& path, const QString& text) {
        // A failed ASSERT returns from this helper only, and the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(files().writeText(path, text)) << path.toStdString();
    }
    // A failed read gives an empty string, the same as an empty file.
    QString read(const QString& path) { return files().readText(path).valueOr(QString()); }

    // URLs the store sends, at the primary host.
    static QString packUrl(const QString& pack = QStringLiteral("sample")) {
        // The version and platform are URL-encoded, but pack is inserted as given, so a name with
        // reserved characters must be passed already encoded.
        return HostApi::plainPrefix() + kPrimary +
               QStringLiteral("/variant_system_v2/software_download_content.zip?content_pack=") +
               pack + QStringLiteral("&software_version=") + Http::urlEncode(AppSettings::version) +
               QStringLiteral("&software_variant=violin&software_platform=") +
               Http::urlEncode(AppSettings::platform);
    }
    static QString updateUrl() {
        return HostApi::plainPrefix() + kPrimary +
               QStringLiteral("/variant_system_v2/software_update.php?software_variant=violin"
                              "&software_version=") +
               Http::urlEncode(AppSettings::version);
    }
    static QString updateArchiveUrl() {
        return HostApi::plainPrefix() + kPrimary +
               QStringLiteral("/variant_repository/violin_update.zip");
    }

    // Declared first, so it exists before the constructor body runs and is destroyed after the
    // stage and the recorded events.
    ScopedPlatform platform;
    std::unique_ptr<Stage> stage;
    QStringList events;
    QList<EventData> eventData;
};

// A lesson element with routines r<lesson>_<n> at the given tempo.
inline QString lessonXml(const QString& id, int routines, int bpm = 120) {
    QString xml = QStringLiteral("<lesson id=\"%1\" name=\"Lesson %1\">").arg(id);
    for (int i = 0; i < routines; ++i)
        xml += QStringLiteral("<routine id=\"%1_%2\" name=\"Routine %2\" file=\"r/%1_%2.xml\" "
                              "bpm=\"%3\"/>")
                   .arg(id)
                   .arg(i)
                   .arg(bpm);
    return xml + QStringLiteral("</lesson>");
}

// The lessons are joined without a separator, in list order; an empty list gives an empty content
// element.
inline QString contentXml(const QStringList& lessons) {
    return QStringLiteral("<?xml version=\"1.0\"?>\n<content>") + lessons.join(QString()) +
           QStringLiteral("</content>");
}

inline QString emptyCustom() {
    return QStringLiteral("<?xml version=\"1.0\"?>\n<content><routines/><lessons/></content>");
}

} // namespace velmora::testing
