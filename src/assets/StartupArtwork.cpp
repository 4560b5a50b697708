#include "assets/StartupArtwork.h"

#include "assets/ViolinStartupArt.h"
#include "model/InstrumentVariant.h"

#include <QStringList>

namespace velmora {

QString StartupArtwork::variantOf(const QString& softwareVariant) {
    static const QStringList order{QStringLiteral("mandolin"),
                                   QStringLiteral("banjo"),
                                   QStringLiteral("ukulele"),
                                   QStringLiteral("violin"),
                                   QStringLiteral("viola"),
                                   QStringLiteral("cello"),
                                   QStringLiteral("doublebass"),
                                   QStringLiteral("fiddle"),
                                   QStringLiteral("bouzouki"),
                                   QStringLiteral("acousticguitar"),
                                   QStringLiteral("electricguitar"),
                                   QStringLiteral("bassguitar"),
                                   QStringLiteral("lute")};
    for (const QString& name : order) {
        if (softwareVariant.contains(name))
            return name;
    }
    return QString();
}

ViolinStartupArt* StartupArtwork::create(const QString& softwareVariant) {
    const InstrumentVariant* variant = InstrumentVariant::find(softwareVariant);
    if (!variant)
        return new ViolinStartupArt();
    const QString title = QString::fromLatin1(variant->title);
    const QString name = QString::fromLatin1(variant->name);
    if (variant->bowed)
        return new ViolinStartupArt(title, BowedShape::of(name));
    return new ViolinStartupArt(title, PluckedShape::of(name));
}

} // namespace velmora
