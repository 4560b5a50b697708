#include "controller/DataController.h"

#include "controller/ArchiveImport.h"
#include "controller/ContentTunables.h"
#include "controller/HostApi.h"
#include "events/AppEvent.h"
#include "model/AppSettings.h"
#include "model/RoutineState.h"
#include "platform/EventStage.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "util/StringUtil.h"

#include <QDateTime>
#include <QDir>
#include <QSet>

#include <algorithm>

namespace velmora {

namespace {
std::unique_ptr<DataController> gInstance;

const QString kDownloadFailed =
    QStringLiteral("The lessons could not be downloaded. Check the internet connection, then "
                   "start the app again to retry.");

QString newId() {
    return QStringLiteral("c") + StringUtil::random(6);
}
} // namespace

DataController& DataController::getInstance() {
    if (!gInstance)
        construct();
    return *gInstance;
}

Result<DataController*> DataController::construct() {
    if (gInstance)
        return Result<DataController*>::failure(SINGLETON_ERROR);
    gInstance.reset(new DataController());
    return Result<DataController*>::success(gInstance.get());
}

void DataController::destroyInstance() {
    gInstance.reset();
}

DataController::DataController()
    : _contentXML(std::make_shared<pugi::xml_document>()), _customXML(LessonTree::newCustom()),
      _allLessons(std::make_shared<pugi::xml_document>()),
      _routineXML(std::make_shared<pugi::xml_document>()) {
    _contentXML->append_child("content");
    _allLessons->append_child("content");
}

DataController::~DataController() = default;

void DataController::setPointerInput(bool enabled) {
    if (_stage)
        _stage->setMouseChildren(enabled);
}

// --- start and loading chain ---

void DataController::init(EventStage* stage) {
    _stage = stage;
    Files& files = Platform::files();
    if (!files.isFolder(_dataFolder)) {
        files.makeDirs(_dataFolder);
        createCustom();
        downloadDefaultData(QLatin1String(content::kDefaultPack));
        return;
    }
    // Once per start, and only against a custom.xml read as it is on disk.
    if (adoptCustom(files.readText(CUSTOM_FILE)))
        removeOrphanedImports();
    const Result<QString> text = files.readText(CONTENT_FILE);
    auto parsed = text ? LessonTree::parse(text.value())
                       : Result<std::shared_ptr<pugi::xml_document>>::failure(text.error());
    if (!parsed) {
        // No usable content on disk: fetch the pack again; the custom file stays.
        downloadDefaultData(QLatin1String(content::kDefaultPack));
        return;
    }
    _contentXML = parsed.value();
    checkForUpdates();
}

void DataController::createCustom() {
    _customXML = LessonTree::newCustom();
    saveCustom(false);
}

bool DataController::adoptCustom(const Result<QString>& text) {
    if (text) {
        auto parsed = LessonTree::parse(text.value());
        if (parsed) {
            _customXML = parsed.value();
            LessonTree::normalizeCustom(*_customXML);
            return true;
        }
    }
    _customXML = LessonTree::newCustom();
    if (!Platform::files().exists(CUSTOM_FILE)) {
        saveCustom(false);
        return false;
    }
    // A damaged file is kept aside before a new one replaces it; one that cannot even be
    // copied is left alone.
    if (keepCorruptCustom())
        saveCustom(false);
    return false;
}

void DataController::removeOrphanedImports() {
    Files& files = Platform::files();
    const QString folder = _dataFolder + QLatin1Char('/') + importFolder();
    if (!files.isFolder(folder))
        return;
    QSet<QString> named;
    for (const pugi::xpath_node& r : _customXML->select_nodes("//routine[@file]"))
        named.insert(QDir::cleanPath(QString::fromUtf8(r.node().attribute("file").value())));
    for (const QString& name : files.list(folder)) {
        const QString path = folder + QLatin1Char('/') + name;
        if (!named.contains(importFolder() + QLatin1Char('/') + name) && !files.isFolder(path))
            files.remove(path);
    }
}

bool DataController::keepCorruptCustom() {
    Files& files = Platform::files();
    const Result<QByteArray> bytes = files.readBytes(CUSTOM_FILE);
    if (!bytes)
        return false;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = CUSTOM_FILE + QLatin1Char('.') + stamp + QStringLiteral(".corrupt");
    for (int n = 2; files.exists(name); ++n)
        name = CUSTOM_FILE + QLatin1Char('.') + stamp + QLatin1Char('-') + QString::number(n) +
               QStringLiteral(".corrupt");
    return bool(files.writeBytes(name, bytes.value()));
}

void DataController::loadCustom() {
    _timer.stop();
    Files& files = Platform::files();
    files.readTextAsync(
        CUSTOM_FILE,
        [this](Result<QString> text) {
            adoptCustom(text);
            Platform::files().readTextAsync(
                CONTENT_FILE, [this](Result<QString> content) { onContentRead(content); }, this);
        },
        this);
}

void DataController::onContentRead(const Result<QString>& text) {
    auto parsed = text ? LessonTree::parse(text.value())
                       : Result<std::shared_ptr<pugi::xml_document>>::failure(text.error());
    if (!parsed) {
        if (!_packRequested)
            downloadDefaultData(QLatin1String(content::kDefaultPack));
        else
            fail(kDownloadFailed);
        return;
    }
    _contentXML = parsed.value();
    readContentFile(2);
}

void DataController::readContentFile(int number) {
    if (number > content::kContentQtyNo) {
        updateAllLessons();
        contentReady();
        return;
    }
    _contentNo = number;
    const QString path = _dataFolder + QStringLiteral("/content_%1.xml").arg(number);
    Platform::files().readTextAsync(
        path,
        [this, number](Result<QString> text) {
            if (text) {
                if (auto parsed = LessonTree::parse(text.value()))
                    LessonTree::appendChildren(*_contentXML, parsed.value()->document_element());
            }
            readContentFile(number + 1);
        },
        this);
}

void DataController::updateAllLessons() {
    LessonTree::merge(*_allLessons, *_contentXML, *_customXML);
}

void DataController::contentReady() {
    _failure.clear();
    if (_stage)
        _stage->dispatchEvent(AppEvent(AppEvent::CONTENT_LOADED));
}

void DataController::fail(const QString& message) {
    _failure = message;
    setPointerInput(true);
    if (_stage)
        _stage->dispatchEvent(AppEvent(CONTENT_FAILED, message));
}

// --- queries ---

pugi::xml_node DataController::getContentNode(const ContentPath& path) const {
    return LessonTree::nodeAt(*_allLessons, path);
}

std::optional<QString> DataController::getContentValue(const ContentPath& path,
                                                       const QString& attribute) const {
    const pugi::xml_node node = getContentNode(path);
    if (!node)
        return std::nullopt;
    return LessonTree::attribute(node, attribute.toUtf8().constData());
}

bool DataController::prevLesson() {
    if (AppSettings::routine > 0)
        --AppSettings::routine;
    return AppSettings::routine == 0;
}

bool DataController::nextLesson() {
    const int count = LessonTree::elementCount(getContentNode({AppSettings::lesson}));
    if (AppSettings::routine < count - 1)
        ++AppSettings::routine;
    return isLast();
}

bool DataController::isLast() const {
    const int count = LessonTree::elementCount(getContentNode({AppSettings::lesson}));
    return AppSettings::routine == count - 1;
}

int DataController::contentLessonCount() const {
    return LessonTree::elementCount(_contentXML->document_element());
}

void DataController::loadRoutine(const EventData& data) {
    const pugi::xml_node node = getContentNode({AppSettings::lesson, AppSettings::routine});
    if (!node)
        return;
    const QString id = LessonTree::attribute(node, "id");
    RoutineState::origBpm = LessonTree::realNumber(node, "bpm");
    RoutineState::bpm = LessonTree::tempoOverride(*_customXML, id).value_or(RoutineState::origBpm);
    const QString file = LessonTree::attribute(node, "file");
    if (!ArchiveImport::isSafePath(file))
        return;
    Platform::files().readTextAsync(
        _dataFolder + QLatin1Char('/') + file,
        [this, data](Result<QString> text) {
            if (!text)
                return;
            auto parsed = LessonTree::parse(text.value());
            if (!parsed)
                return;
            _routineXML = parsed.value();
            if (_stage)
                _stage->dispatchEvent(AppEvent(AppEvent::ROUTINE_LOADED, data));
        },
        this);
}

// --- download, update and import ---

void DataController::downloadDefaultData(const QString& pack) {
    _pack = pack;
    _packAttempts = 0;
    _packRequested = true;
    setPointerInput(false);
    requestPack();
}

void DataController::requestPack() {
    _timer.stop();
    ++_packAttempts;
    HostApi::get(
        HostApi::contentPackUrl(_pack),
        [this](const HttpResult& result) {
            if (!result.ok || !onDownloadComplete(result.body))
                onPackFailed();
        },
        this, content::kPackTimeout);
}

void DataController::onPackFailed() {
    if (_packAttempts < content::kPackDownloadAttempts) {
        _timer.singleShot(
            content::kPackRetryDelay, [this] { requestPack(); }, this);
        return;
    }
    fail(kDownloadFailed);
}

void DataController::checkForUpdates() {
    _updateStarted = Platform::clock().now();
    HostApi::get(
        HostApi::updateCheckUrl(), [this](const HttpResult& result) { onUpdateAnswer(result); },
        this, content::kUpdateDeadline);
}

void DataController::onUpdateAnswer(const HttpResult& result) {
    const QString answer = result.ok ? result.text() : QString();
    if (answer.trimmed().isEmpty()) {
        loadCustom();
        return;
    }
    auto parsed = LessonTree::parse(QStringLiteral("<xml>") + answer + QStringLiteral("</xml>"));
    if (!parsed) {
        loadCustom();
        return;
    }
    // Lessons the content already has are not appended again.
    QSet<QString> known = LessonTree::lessonIds(*_contentXML);
    pugi::xml_node root = _contentXML->document_element();
    int added = 0;
    for (pugi::xml_node lesson : parsed.value()->document_element().children("lesson")) {
        const QString id = LessonTree::attribute(lesson, "id");
        if (known.contains(id))
            continue;
        known.insert(id);
        root.append_copy(lesson);
        ++added;
    }
    if (added == 0) {
        loadCustom();
        return;
    }
    updateAllLessons();
    // What is left of the update's time; at least a moment, so the request is sent.
    const std::chrono::milliseconds remaining =
        std::max(std::chrono::milliseconds(1),
                 content::kUpdateDeadline -
                     std::chrono::milliseconds(Platform::clock().now() - _updateStarted));
    HostApi::get(
        HostApi::updateArchiveUrl(),
        [this](const HttpResult& archive) {
            // The new lessons become permanent only with their files: after a failed update
            // archive the loading chain reads the content on disk, as it was, and the next
            // start offers the update again.
            if (!archive.ok || !onDownloadComplete(archive.body)) {
                loadCustom();
                return;
            }
            Platform::files().writeTextAsync(CONTENT_FILE, LessonTree::serialize(*_contentXML));
        },
        this, remaining);
}

Status DataController::onDownloadComplete(const QByteArray& bytes) {
    Files& files = Platform::files();
    const Result<QString> temp = files.createTempFile();
    if (!temp)
        return Status::failure(temp.error());
    Status status = files.writeBytes(temp.value(), bytes);
    if (status)
        status = onImportSelect(temp.value());
    files.remove(temp.value());
    return status;
}

Status DataController::onImportSelect(const QString& archivePath) {
    Files& files = Platform::files();
    const Result<QByteArray> bytes = files.readBytes(archivePath);
    if (!bytes)
        return Status::failure(bytes.error());
    const Result<int> unpacked = ArchiveImport::unpack(files, _dataFolder, bytes.value());
    if (!unpacked)
        return Status::failure(unpacked.error());
    _timer.singleShot(
        content::kImportDelay, [this] { loadCustom(); }, this);
    return Status::success();
}

// --- custom storage ---

void DataController::editRoutine() {
    const pugi::xml_node node = getContentNode({AppSettings::lesson, AppSettings::routine});
    if (node) {
        LessonTree::setTempoOverride(*_customXML, LessonTree::attribute(node, "id"),
                                     RoutineState::bpm, LessonTree::realNumber(node, "bpm"));
    }
    saveCustom();
}

void DataController::addLesson(const QString& name) {
    LessonTree::addLesson(*_customXML, newId(), name);
    saveCustom();
}

void DataController::deleteLesson(int customIndex) {
    LessonTree::deleteLesson(*_customXML, customIndex);
    saveCustom();
}

void DataController::addRoutine(int customIndex, int position, int lessonIndex, int routineIndex) {
    LessonTree::addRoutine(*_customXML, customIndex, position,
                           getContentNode({lessonIndex, routineIndex}), newId());
    saveCustom();
}

void DataController::deleteRoutine(int customIndex, int routineIndex) {
    LessonTree::deleteRoutine(*_customXML, customIndex, routineIndex);
    saveCustom();
}

QString DataController::importFolder() {
    return AppSettings::softwareVariant + QStringLiteral("/imported");
}

Result<QStringList> DataController::addFileRoutines(int customIndex,
                                                    const QList<FileRoutine>& routines,
                                                    const QString& newLesson) {
    using Added = Result<QStringList>;
    if (newLesson.isEmpty() &&
        !LessonTree::elementAt(LessonTree::customLessons(*_customXML), customIndex))
        return Added::failure(QStringLiteral("there is no custom lesson to put it in"));
    QStringList ids;
    QList<QPair<QString, QByteArray>> written;
    for (const FileRoutine& r : routines) {
        ids << newId();
        written.append({_dataFolder + QLatin1Char('/') + importFolder() + QLatin1Char('/') +
                            ids.back() + QStringLiteral(".xml"),
                        r.text.toUtf8()});
    }
    // Every file is on disk before custom.xml names any: a run cut short in between leaves
    // files that no routine names, removed at the next start.
    if (const Status status = Platform::files().writeAll(written); !status)
        return Added::failure(QStringLiteral("the routine file cannot be written"));
    if (!newLesson.isEmpty()) {
        LessonTree::addLesson(*_customXML, newId(), newLesson);
        customIndex = LessonTree::elementCount(LessonTree::customLessons(*_customXML)) - 1;
    }
    const pugi::xml_node lesson =
        LessonTree::elementAt(LessonTree::customLessons(*_customXML), customIndex);
    for (qsizetype k = 0; k < routines.size(); ++k) {
        const QString file = importFolder() + QLatin1Char('/') + ids[k] + QStringLiteral(".xml");
        pugi::xml_document source;
        pugi::xml_node routine = source.append_child("routine");
        routine.append_attribute("id") = ids[k].toUtf8().constData();
        for (const auto& [name, value] : routines[k].attributes) {
            if (name == QLatin1String("id") || name == QLatin1String("file"))
                continue;
            routine.append_attribute(name.toUtf8().constData()) = value.toUtf8().constData();
        }
        routine.append_attribute("file") = file.toUtf8().constData();
        LessonTree::addRoutine(*_customXML, customIndex, LessonTree::elementCount(lesson), routine,
                               ids[k]);
    }
    saveCustom();
    return Added::success(ids);
}

void DataController::saveCustom(bool rebuild) {
    Platform::files().writeTextAsync(CUSTOM_FILE, LessonTree::serialize(*_customXML));
    if (rebuild)
        updateAllLessons();
}

} // namespace velmora
