#include "imports/ScoreImportStore.h"

#include "controller/DataController.h"
#include "controller/LessonTree.h"
#include "model/AppSettings.h"
#include "model/InstrumentVariant.h"

namespace velmora {

Result<StoredScore> ScoreImportStore::importScore(const QString& path) {
    // A routine for this program's instrument.
    ScoreImportOptions options;
    if (const InstrumentVariant* variant = InstrumentVariant::find(AppSettings::softwareVariant))
        options.instrument = variant;
    const Result<ImportedLesson> imported = ScoreImport::importFile(path, options);
    if (!imported)
        return Result<StoredScore>::failure(imported.error());
    DataController& store = DataController::getInstance();
    StoredScore stored;
    stored.lesson = imported.value();
    stored.routine = stored.lesson.routines.front();
    const bool several = stored.lesson.routines.size() > 1;
    const int count = LessonTree::elementCount(LessonTree::customLessons(store.customTree()));
    stored.newLesson = count == 0 || several;
    QList<DataController::FileRoutine> routines;
    for (const ImportedRoutine& r : stored.lesson.routines) {
        routines.append({{
                             {QStringLiteral("name"), r.name},
                             {QStringLiteral("bpm"), QString::number(r.bpm)},
                             {QStringLiteral("runtime"), QString::number(r.runtime)},
                             {QStringLiteral("instrument"), AppSettings::softwareVariant},
                             {QStringLiteral("fretlimit"), QString::number(r.fretlimit)},
                             {QStringLiteral("minimumEasyFret"), QStringLiteral("0")},
                         },
                         r.xml});
    }
    // The whole piece or, on a failure, nothing of it.
    const Result<QStringList> ids = store.addFileRoutines(
        count - 1, routines,
        stored.newLesson ? (several ? stored.lesson.name : stored.lesson.title) : QString());
    if (!ids)
        return Result<StoredScore>::failure(ids.error());
    stored.customLesson = stored.newLesson ? count : count - 1;
    const pugi::xml_node lesson =
        LessonTree::elementAt(LessonTree::customLessons(store.customTree()), stored.customLesson);
    stored.lessonName = LessonTree::attribute(lesson, "name");
    stored.position = LessonTree::elementCount(lesson) - int(routines.size());
    return Result<StoredScore>::success(stored);
}

} // namespace velmora
