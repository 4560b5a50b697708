#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The options the app and the tool share. "--storage DIR" (or "--storage=DIR") picks the
// storage root; everything else is kept, in order, for whoever reads it later.
struct CommandLine {
    QString storage; // empty when not given
    QStringList rest;

    static CommandLine parse(const QStringList& arguments); // without the program name
    // Value of "--name VALUE" or "--name=VALUE" among rest, or an empty text.
    QString option(const QString& name) const;
    bool hasFlag(const QString& name) const;
    // storage, or the platform's application data folder when none was given.
    QString storageRoot() const;
};

} // namespace velmora
