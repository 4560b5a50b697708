#include "assets/PluckedShape.h"

namespace velmora {

namespace {

// A steel-strung flat top: spruce, pinned bridge, six strings, three tuners a side.
PluckedShape acousticGuitar() {
    PluckedShape s;
    s.name = QStringLiteral("acousticguitar");
    s.holeY = 76;
    s.boardEnd = 56;
    s.frets = 20;
    s.pickguard = true;
    s.guard = QColor(0x4A1A0C);
    s.boardWood = QColor(0x2C1A12);
    return s;
}

// A solid double-cutaway body in red with a white guard, three pickups, six tuners in line.
PluckedShape electricGuitar() {
    PluckedShape s;
    s.name = QStringLiteral("electricguitar");
    s.body = PluckedShape::Body::Solid;
    s.hole = PluckedShape::Hole::None;
    s.bridgeKind = PluckedShape::Bridge::Metal;
    s.head = PluckedShape::Head::InLine;
    s.headTop = -188;
    s.nut = -116;
    s.bridge = 143;
    s.bodyTop = -2;
    s.bodyBottom = 206;
    s.bodyHalfWidth = 70;
    s.boardEnd = 73;
    s.frets = 22;
    s.neckAtNut = 10.5;
    s.neckAtBody = 12.5;
    s.headHalfWidth = 17;
    s.pickups = 3;
    s.knobs = 3;
    s.pickguard = true;
    s.spruceTop = false;
    s.topLight = QColor(0xF26B55);
    s.topMid = QColor(0xC8232A);
    s.topDark = QColor(0x850E15);
    s.topEdge = QColor(0x3C0507);
    s.guard = QColor(0xF3EFE4);
    s.neckWood = QColor(0xE4B877);
    s.boardWood = QColor(0x47291A);
    s.headFace = QColor(0xE4B877);
    s.stringSpread = 10;
    return s;
}

// A longer neck, four heavy strings and four big tuners in line, a split and a bar pickup,
// in a sunburst.
PluckedShape bassGuitar() {
    PluckedShape s;
    s.name = QStringLiteral("bassguitar");
    s.body = PluckedShape::Body::Solid;
    s.hole = PluckedShape::Hole::None;
    s.bridgeKind = PluckedShape::Bridge::Metal;
    s.head = PluckedShape::Head::InLine;
    s.headTop = -194;
    s.nut = -126;
    s.bridge = 177;
    s.bodyTop = 38;
    s.bodyBottom = 212;
    s.bodyHalfWidth = 63;
    s.boardEnd = 84;
    s.frets = 20;
    s.neckAtNut = 10;
    s.neckAtBody = 13;
    s.headHalfWidth = 16;
    s.courses = 4;
    s.pickups = 2;
    s.splitPickup = true;
    s.knobs = 2;
    s.pickguard = true;
    s.sunburst = true;
    s.spruceTop = false;
    s.topLight = QColor(0xF4C653);
    s.topMid = QColor(0xCD742B);
    s.topDark = QColor(0x55200C);
    s.topEdge = QColor(0x170805);
    s.guard = QColor(0x5C2212);
    s.neckWood = QColor(0xE1B473);
    s.boardWood = QColor(0x3E2417);
    s.headFace = QColor(0xE1B473);
    s.stringSpread = 12;
    s.horn = 0.1;
    return s;
}

// A teardrop body in a sunburst, f-holes, a floating bridge and tailpiece, four pairs.
PluckedShape mandolin() {
    PluckedShape s;
    s.name = QStringLiteral("mandolin");
    s.body = PluckedShape::Body::Teardrop;
    s.hole = PluckedShape::Hole::FHoles;
    s.bridgeKind = PluckedShape::Bridge::Floating;
    s.headTop = -180;
    s.nut = -82;
    s.bodyTop = 18;
    s.bodyBottom = 210;
    s.bridge = 122;
    s.boardEnd = 62;
    s.frets = 20;
    s.bodyHalfWidth = 76;
    s.neckAtNut = 9;
    s.neckAtBody = 11.5;
    s.headHalfWidth = 19;
    s.courses = 4;
    s.paired = true;
    s.holeY = 102;
    s.sunburst = true;
    s.pickguard = true;
    s.topLight = QColor(0xF7CF72);
    s.topMid = QColor(0xD3802F);
    s.topDark = QColor(0x5E260D);
    s.topEdge = QColor(0x1C0A05);
    s.guard = QColor(0x4A1C0E);
    s.neckWood = QColor(0x7E3E1C);
    s.boardWood = QColor(0x171110);
    s.stringSpread = 11;
    return s;
}

// The small one: a figure-eight in golden koa, a tied bridge, four nylon strings.
PluckedShape ukulele() {
    PluckedShape s;
    s.name = QStringLiteral("ukulele");
    s.headTop = -150;
    s.nut = -82;
    s.bodyTop = 30;
    s.bodyBottom = 194;
    s.bridge = 140;
    s.boardEnd = 50;
    s.frets = 15;
    s.bodyHalfWidth = 56;
    s.upperBout = 0.78;
    s.waist = 0.66;
    s.neckAtNut = 9;
    s.neckAtBody = 11;
    s.headHalfWidth = 17;
    s.holeY = 80;
    s.holeRadius = 18;
    s.bridgeKind = PluckedShape::Bridge::Tied;
    s.courses = 4;
    s.nylon = true;
    s.spruceTop = false;
    s.topLight = QColor(0xEFB068);
    s.topMid = QColor(0xC9803A);
    s.topDark = QColor(0x8E4C1D);
    s.topEdge = QColor(0x4C240E);
    s.binding = QColor(0x2A140A);
    s.neckWood = QColor(0xB06A30);
    s.boardWood = QColor(0x3A2216);
    s.headFace = QColor(0xB8722F);
    s.plectrum = false;
    s.stringSpread = 13;
    return s;
}

// A drum head in its hoop and resonator, a long neck, the fifth string's peg at the fifth fret.
PluckedShape banjo() {
    PluckedShape s;
    s.name = QStringLiteral("banjo");
    s.body = PluckedShape::Body::Drum;
    s.hole = PluckedShape::Hole::None;
    s.bridgeKind = PluckedShape::Bridge::Floating;
    s.headTop = -172;
    s.nut = -106;
    s.bridge = 166;
    s.holeY = 144; // the head's centre
    s.holeRadius = 50;
    s.bodyHalfWidth = 66; // the resonator
    s.bodyTop = 144 - 66;
    s.bodyBottom = 144 + 66;
    s.boardEnd = 98;
    s.frets = 22;
    s.neckAtNut = 9.5;
    s.neckAtBody = 11.5;
    s.headHalfWidth = 18;
    s.courses = 4;
    s.shortFifth = true;
    s.stringSpread = 11;
    s.spruceTop = false;
    s.topLight = QColor(0xB5652E);
    s.topMid = QColor(0x83401B);
    s.topDark = QColor(0x4E220D);
    s.topEdge = QColor(0x240E05);
    s.neckWood = QColor(0x7C3A1C);
    s.boardWood = QColor(0x1D1512);
    s.plectrum = false;
    return s;
}

// The Irish one: flat-backed, round-shouldered, a long neck, eight strings in pairs, an oval
// hole, in a warm cedar.
PluckedShape bouzouki() {
    PluckedShape s;
    s.name = QStringLiteral("bouzouki");
    s.headTop = -182;
    s.nut = -100;
    s.bodyTop = 40;
    s.bodyBottom = 210;
    s.bridge = 158;
    s.boardEnd = 70;
    s.frets = 19;
    s.bodyHalfWidth = 70;
    s.upperBout = 0.8;
    s.waist = 0.76;
    s.neckAtNut = 10;
    s.neckAtBody = 12.5;
    s.headHalfWidth = 19;
    s.hole = PluckedShape::Hole::Oval;
    s.holeY = 102;
    s.holeRadius = 17;
    s.courses = 4;
    s.paired = true;
    s.topLight = QColor(0xEDBD86);
    s.topMid = QColor(0xD29458);
    s.topDark = QColor(0xA4622F);
    s.topEdge = QColor(0x5A3015);
    s.binding = QColor(0x2B150A);
    s.neckWood = QColor(0x6E3A1A);
    s.boardWood = QColor(0x181211);
    s.headFace = QColor(0x5A2E16);
    s.stringSpread = 13;
    return s;
}

// A pear-shaped top on a bowl of staves, a carved rose, tied frets, six courses (the highest
// single) and the pegbox bent back.
PluckedShape lute() {
    PluckedShape s;
    s.name = QStringLiteral("lute");
    s.body = PluckedShape::Body::Bowl;
    s.hole = PluckedShape::Hole::Rose;
    s.bridgeKind = PluckedShape::Bridge::Tied;
    s.head = PluckedShape::Head::BentBack;
    s.headTop = -176;
    s.nut = -128;
    s.bodyTop = -14;
    s.bodyBottom = 210;
    s.bridge = 176;
    s.boardEnd = -4;
    s.frets = 8;
    s.tiedFrets = true;
    s.fretDots = false;
    s.bodyHalfWidth = 80;
    s.neckAtNut = 17;
    s.neckAtBody = 22;
    s.headHalfWidth = 14;
    s.holeY = 70;
    s.holeRadius = 28;
    s.courses = 6;
    s.paired = true;
    s.singleTopCourse = true;
    s.nylon = true;
    s.topLight = QColor(0xF4DDA8);
    s.topMid = QColor(0xE0BA7C);
    s.topDark = QColor(0xB98A4A);
    s.topEdge = QColor(0x704A22);
    s.binding = QColor(0x2A1A10);
    s.neckWood = QColor(0x2C201A);
    s.boardWood = QColor(0x1C1411);
    s.headFace = QColor(0x2C201A);
    s.plectrum = false;
    s.stringSpread = 19;
    return s;
}

} // namespace

PluckedShape PluckedShape::of(const QString& variantName) {
    if (variantName.contains(QLatin1String("mandolin")))
        return mandolin();
    if (variantName.contains(QLatin1String("banjo")))
        return banjo();
    if (variantName.contains(QLatin1String("ukulele")))
        return ukulele();
    if (variantName.contains(QLatin1String("bouzouki")))
        return bouzouki();
    if (variantName.contains(QLatin1String("electricguitar")))
        return electricGuitar();
    if (variantName.contains(QLatin1String("bassguitar")))
        return bassGuitar();
    if (variantName.contains(QLatin1String("lute")))
        return lute();
    return acousticGuitar();
}

} // namespace velmora
