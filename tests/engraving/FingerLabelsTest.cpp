// Finger and position labels by variant and fret.
#include "engraving/FingerLabels.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// One row serves both lookups. The fret goes in as text, which lets a row ask for "-1" as well. An
// empty finger or position means that an empty label is expected, not that the check is skipped.
struct LabelCase {
    const char* variant;
    bool fingers;
    const char* fret;
    const char* finger;
    const char* position;
};

TEST(FingerLabels, TableByVariantAndFret) {
    const std::vector<LabelCase> cases = {
        {"violin", true, "0", "0", ""},
        {"violin", true, "1", "L1", "1"},
        {"violin", true, "5", "3", "1"},
        {"violin", true, "8", "4", "2"},
        {"violin", true, "11", "L4", "4"},
        {"violin", true, "12", "4", "4"},
        {"violin", true, "13", ">", ""},
        {"violin", true, "-1", "^", ""},
        {"violin", false, "13", "", ""}, // no row entry above fret 12
        {"viola", true, "3", "L2", "1"},
        {"fiddle", true, "6", "L4", "1"},
        {"cello", true, "6", "3", "2"},
        {"cello", true, "12", "4", "5"},
        {"doublebass", true, "2", "2", "1/2"},
        {"doublebass", true, "4", "4", "1"},
        {"doublebass", true, "11", "2", "6"},
        {"mandolin", true, "7", "7", "7"}, // fretted: the fret itself
        {"mandolin", false, "15", "15", ""},
        {"acousticguitar", false, "-1", "^", ""},
    };
    // The labels are built anew for each row, because variant and the fingers flag are constructor
    // arguments. The flag alone can change the answer: violin at fret 13 gives ">" with it and an
    // empty finger without it. Both lookups get the same text, so a row fails separately for
    // finger and position.
    for (const LabelCase& c : cases) {
        const score::FingerLabels labels(QString::fromLatin1(c.variant), c.fingers);
        const QString fret = QString::fromLatin1(c.fret);
        EXPECT_EQ(labels.fretToFinger(fret), QString::fromLatin1(c.finger))
            << c.variant << " fret " << c.fret;
        EXPECT_EQ(labels.fretToPosition(fret), QString::fromLatin1(c.position))
            << c.variant << " fret " << c.fret;
    }
}

} // namespace
} // namespace velmora
