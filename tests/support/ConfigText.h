/*
 * Supplies the text of a configuration answer, one JSON object per line, with the fields that
 * tests vary passed as arguments.
 */
#pragma once

#include <QString>

namespace velmora::testing {

// A general configuration answer: status, switches and two tunings, and a fourth line that
// must be ignored.
inline QString configText(const QString& isalive = QStringLiteral("true"),
                          const QString& newUrl = QString(),
                          const QString& fingers = QStringLiteral("\"true\"")) {
    // The first two arguments land inside quotes, but fingers is inserted as raw JSON, so a caller
    // can pass a bare true or a quoted one. The tunings are listed with tuning_1 before tuning_0,
    // so text order differs from key order.
    return QStringLiteral("{\"isalive\":\"%1\",\"new_url\":\"%2\"}\n").arg(isalive, newUrl) +
           QStringLiteral("{\"software_fingers\":%1,\"default_voice\":\"bowed\","
                          "\"minimum_tuning_length\":\"4\",\"tuning_panel_support\":\"true\","
                          "\"global_tab_octave_change\":\"0\",\"easy_on\":\"true\"}\n")
               .arg(fingers) +
           QStringLiteral("{\"tuning_1\":{\"tuning_id\":\"2\",\"tuning_name\":\"Cross A\","
                          "\"tuning\":\"A3-E4-A4-E5\"},\"tuning_0\":{\"tuning_id\":\"1\","
                          "\"tuning_name\":\"Standard\",\"tuning\":\"G3-D4-A4-E5\"}}\n") +
           QStringLiteral("ignored fourth line\n");
}

} // namespace velmora::testing
