#pragma once

#include <QString>

namespace velmora {

class ViolinStartupArt;

// Chooses and builds the start-up artwork of the build's instrument variant.
class StartupArtwork {
public:
    StartupArtwork() = delete;

    // The first variant name, in the fixed order of the variants, that occurs in
    // softwareVariant; an empty text when none does.
    static QString variantOf(const QString& softwareVariant);
    // The artwork for softwareVariant: its instrument and its name; the violin's for a name
    // that is no variant.
    static ViolinStartupArt* create(const QString& softwareVariant);
};

} // namespace velmora
