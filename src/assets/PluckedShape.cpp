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
    s.bodyTop = 4; // the tip of the bass horn
    s.bodyBottom = 204;
    s.bodyHalfWidth = 66;
    // Two horns, the bass side's reaching to the twelfth fret and the treble side's to the
    // fifteenth, a waist a little higher on the treble side, a round lower bout.
    s.outline = {{{13, 64}, {3, 0}},         {{27, 52}, {2, -6}},    {{39, 27}, {6, 0}},
                 {{57, 50}, {1.5, 8}},       {{52, 92}, {0, 14}},    {{65.5, 150}, {0, 20}},
                 {{2, 204}, {-38, 0}},       {{-66, 150}, {0, -21}}, {{-54, 100}, {0, -15}},
                 {{-58.5, 40}, {-0.5, -11}}, {{-44, 4}, {7, 0}},     {{-29.5, 28}, {0.6, 7}},
                 {{-13, 56}, {4, 2}}};
    // Across both horns below their tips, down the bass side to the bridge, along under the
    // bridge pickup, up round the bridge plate and down the treble side round the knobs.
    s.guardRegion = {{{-90, 18}, {20, 0}},  {{-22, 18}, {12, 0}},   {{22, 40}, {12, 0}},
                     {{90, 40}, {0, 40}},   {{90, 200}, {-10, 0}},  {{55, 197}, {-8, -3}},
                     {{35, 180}, {-2, -9}}, {{26, 150}, {-1, -6}},  {{16, 140}, {-6, 0}},
                     {{-20, 141}, {-6, 0}}, {{-32, 138}, {-8, -3}}, {{-90, 118}, {-10, -30}}};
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
    s.bodyTop = 40; // the tip of the bass horn
    s.bodyBottom = 212;
    s.bodyHalfWidth = 62;
    // Offset: the bass horn reaches well past the treble one, the waist sits lower on the bass
    // side, the lower bout is broad and round.
    s.outline = {{{14, 88}, {3, 0}},       {{26, 76}, {1.5, -6}},  {{36, 56}, {5.5, 0}},
                 {{54, 80}, {1.5, 8}},     {{48, 112}, {0, 13}},   {{61, 168}, {0, 18}},
                 {{2, 212}, {-35, 0}},     {{-62, 166}, {0, -19}}, {{-50, 122}, {0, -14}},
                 {{-55, 74}, {-0.5, -11}}, {{-40, 40}, {6.5, 0}},  {{-26.5, 62}, {0.6, 7}},
                 {{-14, 82}, {4, 2}}};
    // Into both horns, down the bass side, in above the bar pickup and down the treble side
    // to the control plate.
    s.guardRegion = {{{-90, 52}, {20, 0}},  {{-22, 52}, {12, 0}},  {{22, 68}, {12, 0}},
                     {{90, 68}, {0, 40}},   {{90, 172}, {-6, 0}},  {{50, 168}, {-6, -3}},
                     {{28, 152}, {-3, -6}}, {{20, 143}, {-5, -1}}, {{-16, 142}, {-8, 0}},
                     {{-38, 148}, {-7, 3}}, {{-54, 158}, {-6, 4}}, {{-90, 170}, {0, -40}}};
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
    s.holeY = 121; // the f-holes' notches in line with the bridge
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
    s.headTop = -194;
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
    s.headFace = QColor(0x6A4222);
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
