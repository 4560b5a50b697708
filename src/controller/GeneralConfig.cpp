/*
 * Turns a configuration answer into three JSON objects, and those into application-wide settings.
 * parse is strict about the three lines and returns either all three objects or a failure, while
 * the readers after it are lenient: flag, wholeNumber and text turn a missing or wrongly typed
 * member into false, 0 or an empty text. applyToSettings passes the single switches through these
 * converters before they reach the static AppSettings fields.
 */
#include "controller/GeneralConfig.h"

#include "controller/ServerLinkTunables.h"
#include "model/AppSettings.h"

#include <QJsonDocument>
#include <QStringList>

#include <cmath>

namespace velmora {

Result<GeneralConfig> GeneralConfig::parse(const QString& text) {
    if (text.size() > server_link::kMaxConfigChars)
        return Result<GeneralConfig>::failure(QStringLiteral("configuration too long"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QJsonObject objects[3];
    for (int i = 0; i < 3; ++i) {
        if (i >= lines.size())
            return Result<GeneralConfig>::failure(
                QStringLiteral("configuration has fewer than three lines"));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(lines[i].toUtf8(), &error);
        // A line can be valid JSON and still be an array, so isObject is tested too.
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return Result<GeneralConfig>::failure(
                QStringLiteral("configuration line %1 is not a JSON object").arg(i + 1));
        objects[i] = doc.object();
    }
    return Result<GeneralConfig>::success({objects[0], objects[1], objects[2]});
}

bool GeneralConfig::isAlive() const {
    return flag(serverStatus.value(QStringLiteral("isalive")));
}

QString GeneralConfig::newUrl() const {
    return text(serverStatus.value(QStringLiteral("new_url")));
}

SupportedTunings GeneralConfig::supportedTunings() const {
    SupportedTunings tunings;
    const int count = int(tuning.size());
    for (int i = 0; i < count; ++i) {
        // Members tuning_0, tuning_1 and tuning_3 give two tunings, as the missing tuning_2 ends
        // the loop.
        const QJsonValue member = tuning.value(QStringLiteral("tuning_%1").arg(i));
        if (member.isUndefined())
            break;
        const QJsonObject entry = member.toObject();
        tunings.append(text(entry.value(QStringLiteral("tuning_id"))),
                       text(entry.value(QStringLiteral("tuning_name"))),
                       text(entry.value(QStringLiteral("tuning"))));
    }
    return tunings;
}

void GeneralConfig::applyToSettings() const {
    AppSettings::serverStatus = serverStatus;
    AppSettings::staticGeneralConfig = general;
    AppSettings::staticTuningConfig = tuning;
    AppSettings::softwareFingers = flag(general.value(QStringLiteral("software_fingers")));
    AppSettings::defaultVoice = text(general.value(QStringLiteral("default_voice")));
    // Takes the value just stored, so it must come after defaultVoice; an earlier voice is
    // overwritten.
    AppSettings::voice = AppSettings::defaultVoice;
    AppSettings::minimumTuningLength =
        wholeNumber(general.value(QStringLiteral("minimum_tuning_length")));
    AppSettings::tuningPanelSupport = flag(general.value(QStringLiteral("tuning_panel_support")));
    AppSettings::globalTabOctaveChange =
        wholeNumber(general.value(QStringLiteral("global_tab_octave_change")));
    AppSettings::easyOn = flag(general.value(QStringLiteral("easy_on")));
    AppSettings::supportedTunings = supportedTunings();
}

bool GeneralConfig::flag(const QJsonValue& value) {
    return value.isString() && value.toString() == QLatin1String("true");
}

int GeneralConfig::wholeNumber(const QJsonValue& value) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The range test comes before the cast because converting a double that does not fit an
        // int is undefined. The cast cuts the fraction: 7.9 gives 7, while 3e9 gives 0.
        return std::isfinite(number) && std::abs(number) < 2e9 ? int(number) : 0;
    }
    if (value.isString()) {
        bool ok = false;
        // Unlike the number 7.9, the text "7.9" gives 0, while " 12 " gives 12.
        const int number = value.toString().trimmed().toInt(&ok);
        return ok ? number : 0;
    }
    return 0;
}

QString GeneralConfig::text(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    return QString();
}

} // namespace velmora
