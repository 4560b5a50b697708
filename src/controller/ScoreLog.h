#pragma once

#include <QString>

namespace velmora {

// The timing test's score log on the system host: a GET of the system base +
// "/variant_system_v2/software_log_score.php?" + "&score=" + score + "&software_variant=" +
// variant + "&routine_id=" + id, values URL-encoded. Sent without waiting; the answer and any
// failure are ignored.
class ScoreLog {
public:
    ScoreLog() = delete;

    static QString url(int score, const QString& routineId);
    static void send(int score, const QString& routineId);
};

} // namespace velmora
