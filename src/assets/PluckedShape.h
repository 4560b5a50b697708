#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

#include <vector>

namespace velmora {

// How one fretted instrument is drawn by PluckedDrawing: the outline and finish of its body,
// where head, nut, body and bridge lie along it, its strings, sound hole, bridge and head, and
// what it carries (pickups, knobs, pickguard). Lengths are in the drawing's units: the
// instrument stands upright, centred on x 0, its head near y -190 and its body's end near
// y 212.
struct PluckedShape {
    enum class Body {
        Guitar,   // two bouts and a waist
        Solid,    // a solid body with two horns, the bass side's the longer
        Teardrop, // narrow at the neck, round at the end
        Drum,     // a round drum head in a hoop with its tension hooks and resonator
        Bowl,     // a pear-shaped top on a bowl of staves
    };
    enum class Hole { None, Round, Oval, FHoles, Rose };
    enum class Bridge {
        Pinned,   // a glued bridge, the strings held by pins behind its saddle
        Tied,     // a glued bar the strings are knotted to
        Floating, // a loose bridge, the strings running on to a tailpiece
        Metal,    // a steel plate with a saddle per string
    };
    enum class Head {
        Sided,    // tuners on both sides
        InLine,   // every tuner on the bass side
        BentBack, // a pegbox bent back, pegs across it
    };

    QString name; // the variant ("mandolin")

    // Along the instrument.
    double headTop = -186;
    double nut = -112;
    double bodyTop = 20;
    double bodyBottom = 210;
    double bridge = 133;  // the saddle, where the strings' sounding length ends
    double boardEnd = 24; // the end of the fingerboard
    // Across it: half widths.
    double bodyHalfWidth = 78;
    double upperBout = 0.76; // the guitar shape's upper bout and waist as parts of the lower
    double waist = 0.62;
    double neckAtNut = 11;
    double neckAtBody = 14;
    double stringSpread = 11; // the outer strings' distance from the centre at the bridge

    // A point of a smooth outline and its handle: the edge passes through at along handle,
    // the next cubic segment's first control point at + handle, the previous one's last
    // at - handle, so the joins are smooth.
    struct Knot {
        QPointF at;
        QPointF handle;
    };
    // A solid body's edge, clockwise from the treble side of the neck pocket (the neck hides
    // the segment across the pocket), in the drawing's units.
    std::vector<Knot> outline;
    // Its pickguard: the outline moved guardInset inwards, cut by this closed region, whose
    // edge inside the body is the guard's free edge.
    std::vector<Knot> guardRegion;
    double guardInset = 4.5;

    Body body = Body::Guitar;
    Hole hole = Hole::Round;
    double holeY = 62;
    double holeRadius = 20;
    Bridge bridgeKind = Bridge::Pinned;
    Head head = Head::Sided;
    double headHalfWidth = 20;

    // Courses: single strings, or pairs; shortFifth adds the banjo's short string from the
    // fifth fret.
    int courses = 6;
    bool paired = false;
    bool singleTopCourse = false; // the highest course single (the lute's chanterelle)
    bool shortFifth = false;
    bool nylon = false; // pale gut or nylon strings instead of steel
    int frets = 20;     // frets drawn, the tied ones of a lute included
    bool tiedFrets = false;
    bool fretDots = true;

    int pickups = 0; // the electric instruments'
    bool splitPickup = false;
    int knobs = 0;
    bool pickguard = false;
    bool sunburst = false;
    bool spruceTop = true; // fine grain lines on a wooden top

    // Finish.
    QColor topLight{0xF6DDA6};
    QColor topMid{0xE3B86E};
    QColor topDark{0xB77B36};
    QColor topEdge{0x6B3A14};
    QColor binding{0xF1E6CC};
    QColor neckWood{0xA5632E};
    QColor boardWood{0x2E1E16};
    QColor headFace{0x1B1412};
    QColor guard{0x3A1A0C};

    bool plectrum = true; // drawn with a plectrum beside it

    // The shape of a fretted variant's instrument (the acoustic guitar's for a name that is
    // none of the fretted ones).
    static PluckedShape of(const QString& variantName);
};

} // namespace velmora
