#pragma once

#include "model/SupportedTunings.h"
#include "platform/Result.h"

#include <QJsonObject>
#include <QString>

namespace velmora {

// The general configuration answer: three JSON objects on the first three lines (server
// status, general switches, tunings); further lines are ignored.
struct GeneralConfig {
    QJsonObject serverStatus;
    QJsonObject general;
    QJsonObject tuning;

    // Fails unless each of the first three lines is a JSON object, and for a text longer
    // than kMaxConfigChars.
    static Result<GeneralConfig> parse(const QString& text);

    // isalive is the text "true".
    bool isAlive() const;
    // new_url, or an empty text.
    QString newUrl() const;
    // The tunings "tuning_0", "tuning_1", ... in member-number order, up to the first gap.
    SupportedTunings supportedTunings() const;

    // Stores the three objects and copies the switches and tunings into AppSettings.
    void applyToSettings() const;

    // A server flag: true only for the text "true".
    static bool flag(const QJsonValue& value);
    // A whole number given as a number or a numeric text; anything else gives 0.
    static int wholeNumber(const QJsonValue& value);
    // A text given as a text or a number; anything else gives "".
    static QString text(const QJsonValue& value);
};

} // namespace velmora
