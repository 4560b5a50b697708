#include "controller/ScoreLog.h"

#include "model/AppSettings.h"
#include "platform/Http.h"
#include "platform/Platform.h"

namespace velmora {

QString ScoreLog::url(int score, const QString& routineId) {
    return AppSettings::protocol + AppSettings::systemUrl +
           QStringLiteral("/variant_system_v2/software_log_score.php?") +
           QStringLiteral("&score=") + QString::number(score) +
           QStringLiteral("&software_variant=") + Http::urlEncode(AppSettings::softwareVariant) +
           QStringLiteral("&routine_id=") + Http::urlEncode(routineId);
}

void ScoreLog::send(int score, const QString& routineId) {
    Platform::http().get(url(score, routineId), [](const HttpResult&) {});
}

} // namespace velmora
