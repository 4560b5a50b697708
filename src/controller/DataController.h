#pragma once

#include "controller/LessonTree.h"
#include "events/EventData.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/Result.h"
#include "platform/ScopedTimer.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace velmora {

class EventStage;

// The content store, one per run: owns the data folder, merges the lesson files into one
// lesson tree, answers path queries into it, moves the current routine within its lesson,
// reads routine files, downloads and imports content packs and updates, and keeps the
// learner's custom file. Everything runs on the UI thread; file reads and answers arrive as
// later events.
class DataController : public QObject {
    Q_OBJECT

public:
    // Sent on the stage (as an AppEvent whose data is a message for the learner) when the
    // content cannot be made ready in this run.
    static inline const QString CONTENT_FAILED = QStringLiteral("DataController.CONTENT_FAILED");
    static inline const QString SINGLETON_ERROR = QStringLiteral("Singleton... use getInstance()");
    static inline const QString DATA_FOLDER = QStringLiteral("data");
    static inline const QString CONTENT_FILE = QStringLiteral("data/content.xml");
    static inline const QString CUSTOM_FILE = QStringLiteral("data/custom.xml");

    // The store, created on first use.
    static DataController& getInstance();
    // Creates the store; fails with SINGLETON_ERROR when it exists already.
    static Result<DataController*> construct();
    // Ends the store (tests start each case with a fresh one).
    static void destroyInstance();

    ~DataController() override;

    // Starts the content loading sequence; events go to stage.
    void init(EventStage* stage);

    // The element the path leads to in the merged tree, or a null node.
    pugi::xml_node getContentNode(const ContentPath& path) const;
    // The attribute's text at the element the path leads to ("" when the element lacks it),
    // or no value when the path leads nowhere.
    std::optional<QString> getContentValue(const ContentPath& path, const QString& attribute) const;

    // Moves AppSettings::routine back by one unless it is 0; whether it is now 0.
    bool prevLesson();
    // Moves it on by one unless it is the current lesson's last routine; isLast().
    bool nextLesson();
    bool isLast() const;

    // The merged lesson tree; its nodes are replaced by every rebuild.
    const pugi::xml_document& content() const { return *_allLessons; }
    // The routine document read last.
    const pugi::xml_document& routine() const { return *_routineXML; }
    // Number of lessons from the content files (custom lessons follow them).
    int contentLessonCount() const;
    const pugi::xml_document& customTree() const { return *_customXML; }

    // Sets the tempo in RoutineState and reads the current routine's file; dispatches
    // ROUTINE_LOADED with data when it has been read.
    void loadRoutine(const EventData& data = {});

    // Downloads a content pack and imports it; pointer input is off meanwhile.
    void downloadDefaultData(const QString& pack);
    // Stores a finished download in a temporary file and imports it.
    Status onDownloadComplete(const QByteArray& bytes);
    // Unpacks an archive file of the storage into the data folder, then starts the loading
    // chain after a short delay.
    Status onImportSelect(const QString& archivePath);

    // Custom storage: each ends with saveCustom().
    void editRoutine();
    void addLesson(const QString& name);
    void deleteLesson(int customIndex);
    void addRoutine(int customIndex, int position, int lessonIndex, int routineIndex);
    void deleteRoutine(int customIndex, int routineIndex);
    void saveCustom(bool rebuild = true);
    // A routine of the learner's own: the attributes of its element and its file's text.
    struct FileRoutine {
        QList<QPair<QString, QString>> attributes;
        QString text;
    };
    // Routines of the learner's own: writes their files as one set (under IMPORT_FOLDER of the
    // data folder, each named by a new id), then appends a routine element per file, with its
    // id, file and attributes, to the custom lesson at customIndex, or to a new custom lesson
    // named newLesson when that is not empty; ends with one saveCustom(). The new ids, or why
    // not (no such custom lesson, a file cannot be written: then nothing changes).
    Result<QStringList> addFileRoutines(int customIndex, const QList<FileRoutine>& routines,
                                        const QString& newLesson = QString());
    // The data-folder path of imported routine files: the variant's folder + "/imported".
    static QString importFolder();

    // The message sent with CONTENT_FAILED, or an empty text.
    const QString& failureMessage() const { return _failure; }

private:
    DataController();

    void createCustom();
    // Takes the text of custom.xml; a missing or damaged file gives a new empty tree (a
    // damaged one is kept as a dated ".corrupt" copy first). True when the file on disk was
    // taken as it is.
    bool adoptCustom(const Result<QString>& text);
    bool keepCorruptCustom();
    // Removes the imported routine files that custom.xml does not name (a save cut short
    // leaves a file without its entry); never one that it names.
    void removeOrphanedImports();
    void checkForUpdates();
    void onUpdateAnswer(const HttpResult& result);
    void requestPack();
    void onPackFailed();
    void loadCustom();
    void onContentRead(const Result<QString>& text);
    void readContentFile(int number);
    void updateAllLessons();
    void contentReady();
    void fail(const QString& message);
    void setPointerInput(bool enabled);

    QPointer<EventStage> _stage;
    QString _dataFolder = DATA_FOLDER;
    std::shared_ptr<pugi::xml_document> _contentXML;
    std::shared_ptr<pugi::xml_document> _customXML;
    std::shared_ptr<pugi::xml_document> _allLessons;
    std::shared_ptr<pugi::xml_document> _routineXML;
    int _contentNo = 2; // the additional content file being read
    QString _pack;
    int _packAttempts = 0;
    bool _packRequested = false;
    std::int64_t _updateStarted = 0; // clock time of the update check
    ScopedTimer _timer;
    QString _failure;
};

} // namespace velmora
