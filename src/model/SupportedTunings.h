#pragma once

#include <QStringList>

namespace velmora {

// The configured tunings as three lists of equal length; entry 0 is the standard tuning.
struct SupportedTunings {
    QStringList ids;
    QStringList names;
    QStringList tunings;

    int size() const { return int(ids.size()); }
    bool isEmpty() const { return ids.isEmpty(); }
    void append(const QString& id, const QString& name, const QString& tuning) {
        ids.append(id);
        names.append(name);
        tunings.append(tuning);
    }
    bool operator==(const SupportedTunings&) const = default;
};

} // namespace velmora
