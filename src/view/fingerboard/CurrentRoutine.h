#pragma once

#include <QString>

namespace velmora {

// The current routine (AppSettings lesson and routine) in the content store's lesson tree.
class CurrentRoutine {
public:
    CurrentRoutine() = delete;

    // The routine's attribute, or "" when it or the routine is missing.
    static QString value(const QString& attribute);
};

} // namespace velmora
