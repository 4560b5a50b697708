/*
 * Provides two base styles that callers complete for a given instrument; fields not set here keep
 * the defaults of the struct.
 */
#include "assets/fretBoard/BoardStyle.h"

namespace velmora {

// Leaves inlayFrets empty and binding off, so no inlays are drawn until frets are listed.
BoardStyle BoardStyle::fretted() {
    BoardStyle s;
    s.kind = Kind::Fretted;
    s.woodEdge = QColor(0x5a, 0x36, 0x26);
    s.woodLight = QColor(0x4a, 0x2c, 0x1f);
    s.woodDark = QColor(0x2e, 0x1a, 0x12);
    s.grain = QColor(0x1a, 0x0c, 0x06);
    s.grainAlpha = 0.35;
    s.headLight = QColor(0x3a, 0x24, 0x1a);
    s.headDark = QColor(0x20, 0x12, 0x0c);
    s.nutLight = QColor(0xf4, 0xee, 0xdc);
    s.nutDark = QColor(0xc2, 0xb8, 0x9e);
    s.nutWidth = 6;
    s.wireLight = QColor(0xf1, 0xf2, 0xf2);
    s.wireDark = QColor(0x80, 0x82, 0x85);
    s.wireWidth = 3;
    s.wireAlpha = 1;
    s.inlayColor = QColor(0xe8, 0xe4, 0xd8);
    return s;
}

// Sets no wood, grain, head, nut or endWire colours; the caller must supply them before painting.
// The longer scale puts wire 24 at x 1760 instead of 1535.
BoardStyle BoardStyle::bowed() {
    BoardStyle s;
    s.kind = Kind::Bowed;
    s.scaleLength = 2300;
    s.pegboxOpening = true;
    s.wireLight = QColor(0xd1, 0xd3, 0xd4);
    s.wireDark = QColor(0x93, 0x95, 0x98);
    s.wireWidth = 1.2;
    s.wireAlpha = 0.4;
    return s;
}

} // namespace velmora
