// Engraving as pure layout: positions of every element per score entry.
#include "EntryList.h"
#include "engraving/ScoreEngraver.h"
#include "engraving/ScoreSymbols.h"
#include "engraving/ScoreTunables.h"

#include <QRegularExpression>

#include <cmath>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::EntryList;
using testing::glyphNamed;
using testing::glyphOf;
using testing::glyphs;
using testing::staffLines;

score::ScoreLayout engrave(const EntryList& list, score::EngraveOptions options = {},
                           score::StemMemory* memory = nullptr) {
    if (options.stringsNo == 0)
        options.stringsNo = 4;
    score::StemMemory local;
    return score::ScoreEngraver(options).engrave(list.entries(), memory ? *memory : local);
}

std::string pitched(const char* step, int octave, int x, const char* extra = "") {
    return "<note x='" + std::to_string(x) + "' fret='0' string='1' easyFret='-1' " +
           "easyString='-1'><pitch><step>" + step + "</step><octave>" + std::to_string(octave) +
           "</octave></pitch><type>quarter</type>" + extra + "</note>";
}

std::string withClef(const std::string& body, const char* clef = "sign='G' line='2'") {
    return std::string("<e><clef startX='0' ") + clef + " octaveChange='' fifths=''/>" + body +
           "</e>";
}

// Ledger lines of a head, as their staff heights (head y + line y).
std::vector<double> ledgerHeights(const score::Glyph& head) {
    std::vector<double> out;
    for (const score::Stroke& s : head.strokes) {
        if (s.from.y() == s.to.y() && s.from.x() == -8 && s.to.x() == 8)
            out.push_back(head.pos.y() + s.from.y());
    }
    return out;
}

struct PitchCase {
    const char* step;
    int octave;
    double y;
    std::vector<double> ledgers;
};

TEST(EngraveLayout, NoteYAndLedgerLinesUnderAGClef) {
    const std::vector<PitchCase> cases = {
        {"C", 4, 40, {40}},     // one line through the head
        {"B", 3, 44, {40}},     // one line above the head
        {"A", 3, 48, {40, 48}}, // two
        {"A", 5, -8, {-8}},     // one through the head above the staff
        {"D", 4, 36, {}},         {"G", 5, -4, {}}, {"G", 4, 24, {}}, // on the second line
        {"C", 6, -16, {-8, -16}},
    };
    for (const PitchCase& c : cases) {
        const EntryList list(withClef(pitched(c.step, c.octave, 100)).c_str());
        const score::ScoreLayout layout = engrave(list);
        const score::Glyph* head = glyphOf(layout.notation, 1, ScoreSymbol::Note);
        ASSERT_NE(head, nullptr) << c.step << c.octave;
        EXPECT_EQ(head->pos.y(), c.y) << c.step << c.octave;
        EXPECT_EQ(head->pos.x(), 100);
        EXPECT_EQ(ledgerHeights(*head), c.ledgers) << c.step << c.octave;
    }
}

// A damaged octave (the reader gives it no playable pitch) still engraves in bounded time
// and memory: the head stands at most kMaxLedgerLines lines off the staff.
TEST(EngraveLayout, AnOctaveFarOffTheStaffGetsABoundedNumberOfLedgerLines) {
    const struct {
        const char* octave;
        double y;
    } cases[] = {{"2147483647", -100}, {"1000000", -100},    {"-99999", 132},
                 {"-2147483648", 132}, {"99999999999", 132}, {"10", -100}};
    for (const auto& c : cases) {
        const std::string note =
            std::string("<note x='100' fret='0' string='1' easyFret='-1' easyString='-1'>"
                        "<pitch><step>D</step><octave>") +
            c.octave + "</octave></pitch><type>quarter</type></note>";
        const EntryList list(withClef(note).c_str());
        const score::ScoreLayout layout = engrave(list);
        const score::Glyph* head = glyphOf(layout.notation, 1, ScoreSymbol::Note);
        ASSERT_NE(head, nullptr) << c.octave;
        EXPECT_EQ(head->pos.y(), c.y) << c.octave;
        EXPECT_LE(ledgerHeights(*head).size(), std::size_t(score_config::kMaxLedgerLines))
            << c.octave;
    }
}

TEST(EngraveLayout, ClefReferenceLinesAndOctaveChange) {
    struct ClefCase {
        const char* clef;
        const char* step;
        int octave;
        double y;
    };
    const std::vector<ClefCase> cases = {
        {"sign='F' line='4'", "F", 3, 8},                    // F3 on the fourth line
        {"sign='C' line='3'", "C", 4, 16},                   // C4 on the middle line
        {"sign='G' line='2' octaveChange='-1'", "E", 3, 32}, // E3 on the bottom line
    };
    for (const ClefCase& c : cases) {
        const std::string xml = std::string("<e><clef startX='0' ") + c.clef + " fifths=''/>" +
                                pitched(c.step, c.octave, 90) + "</e>";
        const EntryList list(xml.c_str());
        const score::ScoreLayout layout = engrave(list);
        const score::Glyph* head = glyphOf(layout.notation, 1, ScoreSymbol::Note);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->pos.y(), c.y) << c.clef;
    }
}

TEST(EngraveLayout, ClefPlacementAndOctaveMark) {
    const EntryList list("<e><clef startX='100' sign='G' line='2' octaveChange='-1' "
                         "fifths='0'/></e>");
    const score::ScoreLayout layout = engrave(list);
    const score::Glyph* clef = glyphNamed(layout.notation, QStringLiteral("clef"));
    ASSERT_NE(clef, nullptr);
    EXPECT_EQ(clef->symbol, ScoreSymbol::GClef);
    EXPECT_EQ(clef->pos, QPointF(110, 24));
    const auto marks = glyphs(layout.notation, ScoreSymbol::TabNote);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->text, QStringLiteral("8"));
    const QRectF box = clef->bounds();
    EXPECT_EQ(marks[0]->pos.x(), box.left() + std::round(box.width() / 2));
    EXPECT_DOUBLE_EQ(marks[0]->pos.y(), box.bottom() + 6); // below for -1
    // No key signature for fifths 0; the tablature clef at the measure start.
    EXPECT_TRUE(glyphs(layout.notation, ScoreSymbol::KeySignature).empty());
    const score::Glyph* tab = glyphNamed(layout.tablature, QStringLiteral("clef"));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->symbol, ScoreSymbol::TabClef);
    EXPECT_EQ(tab->pos, QPointF(110, 0));
}

TEST(EngraveLayout, KeySignaturePictureAndOffsetByClef) {
    struct KeyCase {
        const char* sign;
        int line;
        int fifths;
        int picture;
        double y;
    };
    const std::vector<KeyCase> cases = {
        {"G", 2, 2, 2, 0}, {"G", 2, -3, 10, 0}, {"F", 4, -3, 10, 8},
        {"C", 3, 4, 4, 4}, {"G", 2, 7, 7, 0},   {"G", 2, -7, 14, 0},
    };
    for (const KeyCase& c : cases) {
        const std::string xml = "<e><clef startX='40' sign='" + std::string(c.sign) + "' line='" +
                                std::to_string(c.line) + "' octaveChange='' fifths='" +
                                std::to_string(c.fifths) + "'/></e>";
        const EntryList list(xml.c_str());
        const score::ScoreLayout layout = engrave(list);
        const auto keys = glyphs(layout.notation, ScoreSymbol::KeySignature);
        ASSERT_EQ(keys.size(), 1u) << c.fifths;
        EXPECT_EQ(keys[0]->picture, c.picture) << c.fifths;
        EXPECT_EQ(keys[0]->pos, QPointF(76, c.y)) << c.sign << c.fifths;
    }
}

TEST(EngraveLayout, TimeGoesSixteenPixelsRightOfTheStaffSoFar) {
    const EntryList list("<e><clef startX='0' sign='G' line='2' octaveChange='' fifths='2'/>"
                         "<time startX='32' beats='3' type='4' symbol=''/></e>");
    const score::ScoreLayout layout = engrave(list);
    const auto times = glyphs(layout.notation, ScoreSymbol::Time);
    ASSERT_EQ(times.size(), 1u);
    const auto keys = glyphs(layout.notation, ScoreSymbol::KeySignature);
    const auto clef = glyphNamed(layout.notation, QStringLiteral("clef"));
    const QRectF before = clef->bounds().united(keys[0]->bounds());
    EXPECT_DOUBLE_EQ(times[0]->pos.x(), before.width() + 16);
    EXPECT_NE(times[0]->pos.x(), 32);
    EXPECT_EQ(times[0]->pos.y(), 0);
    EXPECT_EQ(times[0]->text, QStringLiteral("3"));
    EXPECT_EQ(times[0]->text2, QStringLiteral("4"));
    EXPECT_TRUE(glyphs(layout.tablature, ScoreSymbol::Time).empty());

    const EntryList common("<e><time startX='0' beats='4' type='4' symbol='common'/>"
                           "<time startX='0' beats='2' type='2' symbol='cut'/></e>");
    const score::ScoreLayout symbols = engrave(common);
    EXPECT_EQ(glyphs(symbols.notation, ScoreSymbol::CommonTime).size(), 1u);
    EXPECT_EQ(glyphs(symbols.notation, ScoreSymbol::CutTime).size(), 1u);
    EXPECT_EQ(glyphs(symbols.notation, ScoreSymbol::CommonTime)[0]->pos.x(), 16); // empty staff
}

TEST(EngraveLayout, BarLinesOnBothStaves) {
    const EntryList list("<e><measure startX='300'/></e>");
    score::EngraveOptions options;
    options.stringsNo = 5;
    const score::ScoreLayout layout = engrave(list, options);
    const auto notation = staffLines(layout.notation);
    const auto tab = staffLines(layout.tablature);
    ASSERT_EQ(notation.size(), 2u); // the bar line and the closing bar
    ASSERT_EQ(tab.size(), 2u);
    EXPECT_EQ(notation[0]->stroke.from, QPointF(300, 0));
    EXPECT_EQ(notation[0]->stroke.to, QPointF(300, 32));
    EXPECT_EQ(tab[0]->stroke.to, QPointF(300, 32)); // 8 x (5 - 1)
    EXPECT_EQ(notation[0]->stroke.colour, 0x2E558Bu);
    EXPECT_FALSE(notation[0]->stroke.scales);
    EXPECT_TRUE(notation[0]->stroke.snap);
}

struct RestCase {
    const char* rest;
    const char* type;
    bool inBeam;
    std::optional<ScoreSymbol> symbol;
    double y;
};

TEST(EngraveLayout, RestsTheirSymbolAndY) {
    const std::vector<RestCase> cases = {
        {"<rest measure='yes'/>", "whole", false, ScoreSymbol::WholeRest, 14},
        {"<rest/>", "whole", false, ScoreSymbol::WholeRest, 14}, // hangs from the fourth line
        {"<rest/>", "half", false, ScoreSymbol::HalfRest, 16},   // sits on the middle line
        {"<rest/>", "quarter", false, ScoreSymbol::QuarterRest, 0},
        {"<rest/>", "eighth", false, ScoreSymbol::EighthRest, 8},
        {"<rest/>", "16th", false, ScoreSymbol::SixTeenthRest, 8},
        {"<rest/>", "16th", true, ScoreSymbol::SixTeenthRest, 24},
        {"<rest/>", "32nd", false, ScoreSymbol::ThirtySecondRest, 0},
        {"<rest/>", "64th", false, ScoreSymbol::SixtyFourthRest, 0},
        {"<rest/>", "128th", false, std::nullopt, 0},
    };
    for (const RestCase& c : cases) {
        std::string body;
        if (c.inBeam)
            body +=
                pitched("G", 4, 100, "<stem default-y='10'>up</stem><beam number='1'>begin</beam>");
        body += std::string("<note x='150' fret='-1' string='0'>") + c.rest + "<type>" + c.type +
                "</type></note>";
        const EntryList list(withClef(body).c_str());
        const score::ScoreLayout layout = engrave(list);
        const int index = c.inBeam ? 2 : 1;
        const score::Glyph* onStaff = glyphOf(layout.notation, index);
        const score::Glyph* onTab = glyphOf(layout.tablature, index);
        if (!c.symbol) {
            EXPECT_EQ(onStaff, nullptr) << c.type;
            EXPECT_EQ(onTab, nullptr) << c.type;
            continue;
        }
        ASSERT_NE(onStaff, nullptr) << c.type;
        ASSERT_NE(onTab, nullptr) << c.type;
        EXPECT_EQ(onStaff->symbol, *c.symbol) << c.type;
        EXPECT_EQ(onTab->symbol, *c.symbol) << c.type;
        EXPECT_EQ(onStaff->pos, QPointF(150, c.y)) << c.type << c.inBeam;
        EXPECT_EQ(onTab->pos, QPointF(150, c.y)) << c.type;
    }
}

TEST(EngraveLayout, DotsOfNotesAndRests) {
    const EntryList list(withClef(pitched("G", 4, 100, "<dot/><dot/>") +
                                  "<note x='200'><rest/><type>128th</type><dot/></note>" +
                                  "<note x='300'><rest/><type>quarter</type><dot/></note>" +
                                  "<note x='400'><rest/><type>half</type><dot/></note>" +
                                  "<note x='500'><rest/><type>whole</type><dot/></note>")
                             .c_str());
    const score::ScoreLayout layout = engrave(list);
    const score::Glyph* head = glyphOf(layout.notation, 1);
    ASSERT_EQ(head->dots.size(), 2u);
    EXPECT_EQ(head->dots[0].centre, QPointF(10, -2));
    EXPECT_EQ(head->dots[1].centre, QPointF(15, -2));
    EXPECT_EQ(head->dots[0].radius, 1.5);
    EXPECT_EQ(head->dots[0].fill, 0x0000FFu);
    EXPECT_FALSE(head->dots[0].outlined); // no ledger line, no stem
    // A rest without a symbol: only its dot, on the notation staff.
    const score::Glyph* bare = glyphOf(layout.notation, 2);
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->art);
    EXPECT_EQ(bare->dots.size(), 1u);
    EXPECT_EQ(glyphOf(layout.tablature, 2), nullptr);
    // A drawn rest carries its dots on both copies; one drawn from the top line has them in
    // the second space, not above the staff.
    ASSERT_EQ(glyphOf(layout.notation, 3)->dots.size(), 1u);
    EXPECT_EQ(glyphOf(layout.notation, 3)->dots[0].centre.y(), 12);
    EXPECT_EQ(glyphOf(layout.tablature, 3)->dots.size(), 1u);
    // Every rest's dot stands clear right of its ink, in a space (not on a line).
    for (int index : {3, 4, 5}) {
        const score::Glyph* rest = glyphOf(layout.notation, index);
        ASSERT_EQ(rest->dots.size(), 1u) << index;
        const score::Dot& dot = rest->dots[0];
        const QRectF ink = ScoreSymbols::bounds(rest->symbol);
        EXPECT_GE(dot.centre.x() - dot.radius, ink.right() + 1) << index;
        const double staffY = rest->pos.y() + dot.centre.y();
        const double fromLine = std::fmod(staffY, 8);
        EXPECT_GE(fromLine, 2) << index;
        EXPECT_LE(fromLine, 6) << index;
    }
}

TEST(EngraveLayout, StemFromDefaultYAndSharedAtTheSameX) {
    const EntryList list(withClef(pitched("D", 4, 100, "<stem default-y='-8.7'>up</stem>") +
                                  pitched("G", 4, 100, "<stem>up</stem>") +
                                  pitched("B", 4, 200, "<stem>down</stem>"))
                             .c_str());
    const score::ScoreLayout layout = engrave(list);
    const score::Glyph* d4 = glyphOf(layout.notation, 1);
    ASSERT_EQ(d4->strokes.size(), 1u);
    // y 36, d = -8: the stem reaches staff height 8, so its length is -(36) + 8 = -28.
    EXPECT_EQ(d4->strokes[0].from, QPointF(5, 0));
    EXPECT_EQ(d4->strokes[0].to, QPointF(5, -28));
    // Same x, no default-y: the remembered d (-8) from y 24 gives length -16.
    const score::Glyph* g4 = glyphOf(layout.notation, 2);
    EXPECT_EQ(g4->strokes[0].to, QPointF(5, -16));
    // Nothing remembered: a stem of length 0, on the left for a down stem.
    const score::Glyph* b4 = glyphOf(layout.notation, 3);
    EXPECT_EQ(b4->strokes[0].from, QPointF(-5, 0));
    EXPECT_EQ(b4->strokes[0].to, QPointF(-5, 0));
}

TEST(EngraveLayout, FlagsOnlyOnAChordsFirstNoteAndNotInBeams) {
    const char* eighth = "<type>eighth</type>";
    auto note = [&](const char* step, int x, const char* extra) {
        std::string s = pitched(step, 4, x, extra);
        s.replace(s.find("<type>quarter</type>"), 20, eighth);
        return s;
    };
    const EntryList list(
        withClef(note("G", 100, "<stem default-y='20'>up</stem><chord index='1' first='true'/>") +
                 note("B", 100, "<stem>up</stem><chord index='1'/>") +
                 note("D", 200, "<stem default-y='-30'>down</stem>") +
                 note("E", 300, "<stem default-y='10'>up</stem><beam number='1'>begin</beam>"))
            .c_str());
    const score::ScoreLayout layout = engrave(list);
    const score::Glyph* first = glyphOf(layout.notation, 1);
    const score::Glyph* second = glyphOf(layout.notation, 2);
    ASSERT_EQ(first->children.size(), 1u);
    EXPECT_EQ(first->children[0].symbol, ScoreSymbol::Stem);
    EXPECT_EQ(first->children[0].pos, QPointF(5, -24 - 20));
    EXPECT_FALSE(first->children[0].mirrorY);
    EXPECT_TRUE(second->children.empty());
    EXPECT_EQ(second->strokes.size(), 1u); // the stem is still drawn
    const score::Glyph* down = glyphOf(layout.notation, 3);
    ASSERT_EQ(down->children.size(), 1u);
    EXPECT_TRUE(down->children[0].mirrorY);
    EXPECT_EQ(down->children[0].pos.x(), -5);
    EXPECT_TRUE(glyphOf(layout.notation, 4)->children.empty()); // beamed
}

TEST(EngraveLayout, FlagCountAndSpacing) {
    const EntryList list(
        withClef("<note x='100'><pitch><step>G</step><octave>4</octave></pitch><type>32nd</type>"
                 "<stem default-y='10'>up</stem></note>")
            .c_str());
    const score::ScoreLayout layout = engrave(list);
    const score::Glyph* head = glyphOf(layout.notation, 1);
    ASSERT_EQ(head->children.size(), 3u);
    const double length = -24 - 10;
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(head->children[size_t(k)].pos, QPointF(5, length - 6 * k));
}

TEST(EngraveLayout, BeamsFromBeginToEndWithSecondLevel) {
    const EntryList list(
        withClef(pitched("G", 4, 100,
                         "<stem default-y='10'>up</stem><beam number='1'>begin</beam>"
                         "<beam number='2'>begin</beam>") +
                 pitched("A", 4, 130,
                         "<stem default-y='12'>up</stem><beam number='1'>end</beam>"
                         "<beam number='2'>end</beam>") +
                 pitched("G", 4, 200,
                         "<stem default-y='-50'>down</stem><beam number='1'>forward hook</beam>") +
                 pitched("G", 4, 260, "<beam number='7'>end</beam>"))
            .c_str());
    const score::ScoreLayout layout = engrave(list);
    ASSERT_EQ(layout.notation.beams.size(), 3u); // the unopened "end" draws nothing
    // G4 y 24, d 10: L = -34, yb = -10; A4 y 20, d 12: L = -32, yb = -12.
    EXPECT_EQ(layout.notation.beams[0].from, QPointF(106, -10));
    EXPECT_EQ(layout.notation.beams[0].to, QPointF(135, -12));
    EXPECT_EQ(layout.notation.beams[1].from, QPointF(106, -5));
    EXPECT_EQ(layout.notation.beams[1].to, QPointF(135, -7));
    EXPECT_EQ(layout.notation.beams[0].width, 3);
    EXPECT_TRUE(layout.notation.beams[0].scales);
    EXPECT_TRUE(layout.notation.beams[0].squareCaps);
    // Down stem hook: L = -24 + 50 = 26, yb = 50.
    EXPECT_EQ(layout.notation.beams[2].from, QPointF(196, 50));
    EXPECT_EQ(layout.notation.beams[2].to, QPointF(199, 50));
}

TEST(EngraveLayout, TieEndPointsAndDepth) {
    const EntryList list(
        withClef(pitched("G", 4, 100, "<stem default-y='0'>up</stem><tie type='start'/>") +
                 pitched("G", 4, 150, "<stem default-y='0'>up</stem><tie type='stop'/>"))
            .c_str());
    const score::ScoreLayout layout = engrave(list);
    ASSERT_EQ(layout.notation.ties.size(), 1u);
    const score::TieCurve& t = layout.notation.ties[0];
    EXPECT_EQ(t.start, QPointF(100, 30));                     // 6 px below the first head (y 24)
    EXPECT_EQ(t.end, QPointF(150, 30));                       // 6 px below the second
    EXPECT_NEAR(t.middle.y() - 24, 4 * std::log(50.0), 1e-9); // about 15.6
    EXPECT_EQ(t.middle.x(), 125);
    EXPECT_EQ(t.control1, QPointF(112.5, t.middle.y()));
    EXPECT_EQ(t.control2, QPointF(137.5, t.middle.y()));
    EXPECT_EQ(t.colour, 0x2E558Bu);
    // The closing note has no tablature label.
    EXPECT_NE(glyphNamed(layout.tablature, QStringLiteral("note1")), nullptr);
    EXPECT_EQ(glyphNamed(layout.tablature, QStringLiteral("note2")), nullptr);
}

TEST(EngraveLayout, TieChainsAndChordNumbers) {
    // stop+start continues the chain; a chord note of the same pitch closes an open tie.
    const EntryList list(
        withClef(pitched("G", 4, 100, "<stem default-y='-52'>down</stem><tie type='start'/>") +
                 pitched("G", 4, 150, "<tie type='stop'/><tie type='start'/>") +
                 pitched("G", 4, 200, "<tie type='stop'/>") +
                 pitched("E", 4, 250, "<tie type='start'/>") +
                 pitched("E", 4, 300, "<chord index='3' first='true'/>"))
            .c_str());
    const score::ScoreLayout layout = engrave(list);
    ASSERT_EQ(layout.notation.ties.size(), 3u);
    // Down stems: the tie lies above the heads.
    EXPECT_EQ(layout.notation.ties[0].start, QPointF(100, 18));
    EXPECT_EQ(layout.notation.ties[1].start, QPointF(150, 18));
    EXPECT_EQ(layout.notation.ties[1].end, QPointF(200, 18));
    EXPECT_EQ(layout.notation.ties[2].end.x(), 300);
    EXPECT_EQ(glyphNamed(layout.tablature, QStringLiteral("note5")), nullptr);
}

TEST(EngraveLayout, TabLabelsFingeringAndPositions) {
    const EntryList list(
        withClef(
            "<note x='100' fret='5' string='2' easyFret='0' easyString='1'><pitch><step>D</step>"
            "<octave>5</octave></pitch><type>quarter</type><tie type='start'/></note>"
            "<note x='150' fret='5' string='2' easyFret='0' easyString='1'><pitch><step>D</step>"
            "<octave>5</octave></pitch><type>quarter</type><tie type='stop'/></note>"
            "<note x='200' fret='-1' string='-1'><pitch><step>C</step><octave>4</octave></pitch>"
            "<type>quarter</type></note>"
            "<note x='250' fret='13' string='1'><pitch><step>C</step><octave>6</octave></pitch>"
            "<type>quarter</type></note>")
            .c_str());
    score::EngraveOptions options;
    options.softwareFingers = true;
    const score::ScoreLayout layout = engrave(list, options);
    const score::Glyph* first = glyphNamed(layout.tablature, QStringLiteral("note1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, QStringLiteral("3"));
    EXPECT_EQ(first->pos, QPointF(100, 8));
    const score::Glyph* position = glyphNamed(layout.tablature, QStringLiteral("position1"));
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->text, QStringLiteral("1"));
    EXPECT_EQ(position->pos, QPointF(106, 3));
    EXPECT_EQ(position->scale, 0.7);
    // The tied note: no label, but its position label.
    EXPECT_EQ(glyphNamed(layout.tablature, QStringLiteral("note2")), nullptr);
    EXPECT_NE(glyphNamed(layout.tablature, QStringLiteral("position2")), nullptr);
    // No fingering: "^" at 8 x |-1 - 1|, and no position label.
    const score::Glyph* none = glyphNamed(layout.tablature, QStringLiteral("note3"));
    EXPECT_EQ(none->text, QStringLiteral("^"));
    EXPECT_EQ(none->pos.y(), 16);
    EXPECT_EQ(glyphNamed(layout.tablature, QStringLiteral("position3")), nullptr);
    EXPECT_EQ(glyphNamed(layout.tablature, QStringLiteral("note4"))->text, QStringLiteral(">"));
    EXPECT_EQ(glyphNamed(layout.tablature, QStringLiteral("position4")), nullptr);

    // The easy fingering and inverted strings.
    options.easy = true;
    options.stringOffset = 4;
    options.softwareFingers = false;
    const score::ScoreLayout easy = engrave(list, options);
    const score::Glyph* e = glyphNamed(easy.tablature, QStringLiteral("note1"));
    EXPECT_EQ(e->text, QStringLiteral("0"));
    EXPECT_EQ(e->pos.y(), 24); // 8 x |1 - 4|
    EXPECT_EQ(glyphNamed(easy.tablature, QStringLiteral("position1")), nullptr);
}

TEST(EngraveLayout, TeachersFingeringLabelsEveryStoppedNoteUpTheNeck) {
    // D5 on the A string, then G6 and A6 on the E string: the table has "3", ">" and ">".
    const EntryList list(
        withClef("<note x='100' fret='5' string='2'><pitch><step>D</step><octave>5</octave>"
                 "</pitch><type>quarter</type></note>"
                 "<note x='150' fret='15' string='1'><pitch><step>G</step><octave>6</octave>"
                 "</pitch><type>quarter</type></note>"
                 "<note x='200' fret='17' string='1'><pitch><step>A</step><octave>6</octave>"
                 "</pitch><type>quarter</type></note>")
            .c_str());
    score::EngraveOptions options;
    options.softwareFingers = true;
    const score::ScoreLayout table = engrave(list, options);
    EXPECT_EQ(glyphNamed(table.tablature, QStringLiteral("note2"))->text, QStringLiteral(">"));
    options.teacherFingering = true;
    const score::ScoreLayout taught = engrave(list, options);
    for (const char* name : {"note1", "note2", "note3"}) {
        SCOPED_TRACE(name);
        const score::Glyph* label = glyphNamed(taught.tablature, QLatin1String(name));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^L?[1-4]$")).match(label->text).hasMatch())
            << label->text.toStdString();
    }
    const score::Glyph* high = glyphNamed(taught.tablature, QStringLiteral("position2"));
    ASSERT_NE(high, nullptr);
    EXPECT_GE(high->text.toInt(), 7);
    // Both notes on the E string in one position, with two fingers.
    EXPECT_EQ(glyphNamed(taught.tablature, QStringLiteral("position3"))->text, high->text);
    EXPECT_NE(glyphNamed(taught.tablature, QStringLiteral("note3"))->text,
              glyphNamed(taught.tablature, QStringLiteral("note2"))->text);
}

TEST(EngraveLayout, TeachersFingeringMovesTheTabLabelToTheStringItChooses) {
    // B4 E5 C#5 E5: the table's E5 is the open E string; the teacher's the fourth finger on
    // the A string, on the A string's line, where the other notes are.
    auto note = [](int x, int fret, int string, const char* step, const char* alter, int octave) {
        return "<note x='" + std::to_string(x) + "' fret='" + std::to_string(fret) + "' string='" +
               std::to_string(string) + "'><pitch><step>" + step + "</step>" + alter + "<octave>" +
               std::to_string(octave) + "</octave></pitch><type>quarter</type></note>";
    };
    const char* sharp = "<alter>1</alter>";
    const EntryList list(withClef(note(100, 2, 2, "B", "", 4) + note(150, 0, 1, "E", "", 5) +
                                  note(200, 4, 2, "C", sharp, 5) + note(250, 0, 1, "E", "", 5))
                             .c_str());
    score::EngraveOptions options;
    options.softwareFingers = true;
    options.teacherStrings = {{76, 69, 62, 55}, 25};
    const score::ScoreLayout table = engrave(list, options);
    const double aLine = glyphNamed(table.tablature, QStringLiteral("note1"))->pos.y();
    EXPECT_LT(glyphNamed(table.tablature, QStringLiteral("note2"))->pos.y(), aLine);
    EXPECT_EQ(glyphNamed(table.tablature, QStringLiteral("note2"))->text, QStringLiteral("0"));
    // With the teacher's fingering on the violin (and the viola), E5 moves to the A string.
    for (const char* variant : {"violin", "viola"}) {
        SCOPED_TRACE(variant);
        options.teacherFingering = true;
        options.variant = QLatin1String(variant);
        const score::ScoreLayout taught = engrave(list, options);
        for (const char* name : {"note2", "note4"}) {
            const score::Glyph* label = glyphNamed(taught.tablature, QLatin1String(name));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->pos.y(), aLine) << name;
            EXPECT_EQ(label->text, QStringLiteral("4")) << name;
            EXPECT_EQ(glyphNamed(taught.tablature,
                                 QStringLiteral("position") + QLatin1String(name).mid(4))
                          ->text,
                      QStringLiteral("1"));
        }
    }
    // The cello keeps the table's strings and labels, and so does the violin without the
    // teacher's fingering.
    for (const auto& [variant, teacher] : {std::pair{"cello", true}, std::pair{"violin", false}}) {
        SCOPED_TRACE(variant);
        options.teacherFingering = teacher;
        options.variant = QLatin1String(variant);
        score::EngraveOptions plain = options;
        plain.teacherFingering = false;
        plain.teacherStrings = {};
        const score::ScoreLayout a = engrave(list, options);
        const score::ScoreLayout b = engrave(list, plain);
        const auto before = glyphs(b.tablature, ScoreSymbol::TabNote);
        const auto after = glyphs(a.tablature, ScoreSymbol::TabNote);
        ASSERT_EQ(after.size(), before.size());
        ASSERT_GE(after.size(), 4u);
        for (std::size_t k = 0; k < after.size(); ++k) {
            EXPECT_EQ(after[k]->text, before[k]->text) << k;
            EXPECT_EQ(after[k]->pos, before[k]->pos) << k;
        }
    }
}

// Eighths at x, x + 30, ... on one beam, stems `stem` with default-y d; with a time
// modification of `actual` notes when actual is not 0.
std::string beamed(int count, int x, const char* stem, int d, int actual) {
    std::string out;
    for (int k = 0; k < count; ++k) {
        const char* beam = k == 0 ? "begin" : k == count - 1 ? "end" : "continue";
        std::string extra = "<stem default-y='" + std::to_string(d) + "'>" + stem + "</stem>" +
                            "<beam number='1'>" + beam + "</beam>";
        if (actual)
            extra += "<time-modification><actual-notes>" + std::to_string(actual) +
                     "</actual-notes><normal-notes>2</normal-notes></time-modification>";
        std::string note = pitched("G", 4, x + 30 * k, extra.c_str());
        note.replace(note.find("quarter"), 7, "eighth");
        out += note;
    }
    return out;
}

TEST(EngraveLayout, TupletNumbersCentredOverOrUnderEachBeamedTriplet) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<double> centres; // x of each number, over the beam when y < 0
        bool above;
    };
    std::string unreadable = beamed(3, 100, "up", 10, 3);
    for (std::size_t at; (at = unreadable.find("<actual-notes>3")) != std::string::npos;)
        unreadable.replace(at, 15, "<actual-notes>x");
    const Case cases[] = {
        // Beam from 100 + 6 to 160 + 5, centred at 135.5 (whole pixels).
        {"stems up", beamed(3, 100, "up", 10, 3), {136}, true},
        // Beam from 100 - 4 to 160 - 6.
        {"stems down", beamed(3, 100, "down", -60, 3), {125}, false},
        {"two triplets under one beam", beamed(6, 100, "up", 10, 3), {136, 226}, true},
        // Not a whole number of triplets: one number over the whole beam (106 to 195).
        {"four notes under a triplet mark", beamed(4, 100, "up", 10, 3), {151}, true},
        {"beamed eighths without a tuplet", beamed(3, 100, "up", 10, 0), {}, true},
        {"a count that is no number", unreadable, {}, true},
        {"unbeamed quarter triplet",
         pitched("G", 4, 100,
                 "<stem default-y='10'>up</stem><time-modification><actual-notes>3</actual-notes>"
                 "<normal-notes>2</normal-notes></time-modification>"),
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const score::ScoreLayout layout = engrave(EntryList(withClef(c.body).c_str()));
        const auto numbers = glyphs(layout.notation, ScoreSymbol::TupletNumber);
        ASSERT_EQ(numbers.size(), c.centres.size());
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const score::Glyph& n = *numbers[i];
            EXPECT_EQ(n.text, QStringLiteral("3"));
            EXPECT_EQ(n.entry, 1 + int(3 * i)); // the group's first note (entry 0 is the clef)
            const QRectF box = n.bounds();
            EXPECT_NEAR(box.center().x(), c.centres[i], 0.01);
            EXPECT_GT(box.height(), 6);  // small, but readable
            EXPECT_LT(box.height(), 12); // below the time signature's 16
            // The beam lies at staff height -d; the number keeps 2 px off its 3 px width.
            const score::Stroke& beam = layout.notation.beams.front();
            if (c.above)
                EXPECT_NEAR(box.bottom(), beam.from.y() - 1.5 - 2, 0.01);
            else
                EXPECT_NEAR(box.top(), beam.from.y() + 1.5 + 2, 0.01);
        }
    }
}

TEST(EngraveLayout, TupletNumbersMoveNothingElse) {
    // The same notes with and without their time modification: heads, stems and beams alike.
    const score::ScoreLayout plain = engrave(
        EntryList(withClef(beamed(3, 100, "up", 10, 0) + "<measure startX='200'/>").c_str()));
    const score::ScoreLayout triplet = engrave(
        EntryList(withClef(beamed(3, 100, "up", 10, 3) + "<measure startX='200'/>").c_str()));
    for (int entry = 1; entry <= 3; ++entry) {
        const score::Glyph* a = glyphOf(plain.notation, entry, ScoreSymbol::Note);
        const score::Glyph* b = glyphOf(triplet.notation, entry, ScoreSymbol::Note);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->pos, b->pos);
        EXPECT_EQ(a->bounds(), b->bounds());
    }
    ASSERT_EQ(plain.notation.beams.size(), triplet.notation.beams.size());
    EXPECT_EQ(plain.notation.beams[0].from, triplet.notation.beams[0].from);
    // The number is part of the staff: the stacking keeps it inside the holder and the
    // tablature staff under the lowest element as before.
    const auto number = glyphs(triplet.notation, ScoreSymbol::TupletNumber);
    ASSERT_EQ(number.size(), 1u);
    EXPECT_GE(triplet.notation.y + number[0]->bounds().top(), 0);
    EXPECT_DOUBLE_EQ(triplet.tablature.y - triplet.notation.y,
                     plain.tablature.y - plain.notation.y);
}

TEST(EngraveLayout, StavesStackUnderEachOther) {
    // A high note with a ledger line raises the notation staff's top; the tablature staff
    // begins right under the lowest element of the notation staff.
    const EntryList list(
        withClef(pitched("C", 6, 100) + pitched("A", 3, 150) + "<measure startX='200'/>").c_str());
    const score::ScoreLayout layout = engrave(list);
    // Boxes as they were before the closing bar (which lies inside them vertically).
    const double t1 = layout.notation.box.top();
    EXPECT_LT(t1, -20);
    EXPECT_EQ(layout.notation.y, std::ceil(-t1));
    const double lowest = layout.notation.y + layout.notation.box.bottom();
    // One staff space between them.
    EXPECT_DOUBLE_EQ(layout.tablature.y + layout.tablature.box.top(), lowest + 8);

    // Bar lines reach the top line: a staff whose highest element is on it keeps y = 0.
    const EntryList flat("<e><measure startX='100'/></e>");
    EXPECT_EQ(engrave(flat).notation.y, 0);
}

TEST(EngraveLayout, ClosingBarAfterTheLastElement) {
    const EntryList list(withClef(pitched("G", 4, 100) + "<measure startX='200'/>").c_str());
    score::EngraveOptions options;
    options.stringsNo = 4;
    score::StemMemory stem;
    const score::ScoreLayout layout = score::ScoreEngraver(options).engrave(list.entries(), stem);
    const auto lines = staffLines(layout.notation);
    ASSERT_EQ(lines.size(), 2u);
    const score::Stroke& bar = lines.back()->stroke;
    EXPECT_EQ(bar.width, 3);
    EXPECT_TRUE(bar.squareCaps);
    EXPECT_FALSE(bar.scales);
    EXPECT_EQ(bar.from.y(), 1);
    EXPECT_EQ(bar.to.y(), 31);
    // The notation box runs from the clef's left edge to the last bar line at 200.
    EXPECT_DOUBLE_EQ(bar.from.x(), 200 - layout.notation.box.left() + 14);
    const score::Stroke& tabBar = staffLines(layout.tablature).back()->stroke;
    EXPECT_EQ(tabBar.to.y(), 23);
    EXPECT_EQ(tabBar.from.x(), bar.from.x());
}

TEST(EngraveLayout, NotesBeforeAnyClefSitFarAbove) {
    const EntryList list(("<e>" + pitched("G", 4, 100) + "</e>").c_str());
    const score::ScoreLayout layout = engrave(list);
    EXPECT_EQ(glyphOf(layout.notation, 0)->pos.y(), -100);
    EXPECT_FALSE(layout.hasClef);
}

TEST(EngraveLayout, StemDirectionCarriesOverBetweenRoutines) {
    score::StemMemory memory;
    const EntryList down(
        withClef(pitched("B", 4, 100, "<stem default-y='-40'>down</stem>")).c_str());
    engrave(down, {}, &memory);
    EXPECT_EQ(memory.direction, -1);
    // A tie opened without a stem of its own takes the remembered direction.
    const EntryList tie(withClef(pitched("G", 4, 100, "<tie type='start'/>") +
                                 pitched("G", 4, 160, "<tie type='stop'/>"))
                            .c_str());
    const score::ScoreLayout layout = engrave(tie, {}, &memory);
    ASSERT_EQ(layout.notation.ties.size(), 1u);
    EXPECT_EQ(layout.notation.ties[0].start, QPointF(100, 18)); // above: direction -1
}

TEST(EngraveLayout, MalformedEntriesDrawWithoutFailing) {
    // Missing attributes and pitches, an unknown clef, ties and beams that never opened, a tie
    // that closes where it began: everything is drawn or skipped, nothing fails.
    const EntryList list(
        "<e><clef sign='X'/><time/><note/><note x='50'><pitch/></note>"
        "<note x='60'><pitch><step>G</step><octave>4</octave></pitch><tie type='stop'/>"
        "<beam number='1'>end</beam><beam>begin</beam></note>"
        "<note x='70'><pitch><step>G</step><octave>4</octave></pitch><tie type='start'/></note>"
        "<note x='70'><pitch><step>G</step><octave>4</octave></pitch><tie type='stop'/></note>"
        "<note x='80'><rest/><rest/><type>quarter</type></note>"
        "<unknown/><measure/></e>");
    const score::ScoreLayout layout = engrave(list);
    EXPECT_TRUE(layout.hasClef);
    EXPECT_EQ(glyphNamed(layout.notation, QStringLiteral("clef")), nullptr); // no symbol
    EXPECT_NE(glyphNamed(layout.tablature, QStringLiteral("clef")), nullptr);
    EXPECT_TRUE(layout.notation.ties.empty()); // the closing note is not right of the start
    EXPECT_TRUE(layout.notation.beams.empty());
    // Two rest children: a pitched note without pitch, drawn as a head.
    EXPECT_NE(glyphOf(layout.notation, 7), nullptr);
    EXPECT_EQ(staffLines(layout.notation).size(), 2u); // the bar at 0 and the closing bar
}

TEST(EngraveLayout, RestInkOnItsLine) {
    struct Case {
        const char* type;
        double inkEdge; // staff y of the edge that touches the line
        bool top;       // the ink's top edge (hanging) or bottom edge (sitting)
    };
    const std::vector<Case> cases = {
        {"whole", 8, true},  // hangs from the fourth line
        {"half", 16, false}, // sits on the middle line
    };
    for (const Case& c : cases) {
        const EntryList list(
            withClef(std::string("<note x='150'><rest/><type>") + c.type + "</type></note>")
                .c_str());
        const score::ScoreLayout layout = engrave(list);
        const score::Glyph* rest = glyphOf(layout.notation, 1);
        ASSERT_NE(rest, nullptr) << c.type;
        const QRectF ink = ScoreSymbols::bounds(rest->symbol).translated(rest->pos);
        EXPECT_NEAR(c.top ? ink.top() : ink.bottom(), c.inkEdge, 0.6) << c.type;
    }
}

// Notes of one chord (chord number 1) at x 100, stems `stem` to staff height -d.
std::string chord(const std::vector<std::pair<const char*, int>>& pitches, const char* stem,
                  int d) {
    std::string out;
    bool first = true;
    for (const auto& [step, octave] : pitches) {
        const std::string extra = std::string("<stem default-y='") + std::to_string(d) + "'>" +
                                  stem + "</stem><chord index='1' first='" +
                                  (first ? "true" : "false") + "'/>";
        out += pitched(step, octave, 100, extra.c_str());
        first = false;
    }
    return out;
}

TEST(EngraveLayout, SecondsInAChordStandOnBothSidesOfTheStem) {
    struct Case {
        std::vector<std::pair<const char*, int>> pitches;
        const char* stem;
        int d;
        std::vector<double> headX; // in the order of the pitches
    };
    const std::vector<Case> cases = {
        {{{"A", 4}, {"B", 4}}, "up", 10, {100, 110}},   // upper head right of an up stem
        {{{"B", 4}, {"A", 4}}, "up", 10, {110, 100}},   // whatever the order in the file
        {{{"A", 4}, {"B", 4}}, "down", -40, {90, 100}}, // lower head left of a down stem
        {{{"G", 4}, {"D", 5}}, "up", 10, {100, 100}},   // a fifth: one side
        {{{"G", 4}, {"A", 4}, {"B", 4}}, "up", 10, {100, 110, 100}}, // a cluster alternates
    };
    for (const Case& c : cases) {
        const EntryList list(withClef(chord(c.pitches, c.stem, c.d)).c_str());
        const score::ScoreLayout layout = engrave(list);
        for (size_t i = 0; i < c.pitches.size(); ++i) {
            const score::Glyph* head = glyphOf(layout.notation, int(i) + 1, ScoreSymbol::Note);
            ASSERT_NE(head, nullptr);
            EXPECT_EQ(head->pos.x(), c.headX[i]) << c.stem << " " << i;
            // Every stem still stands at the chord's one stem place.
            const double direction = std::string(c.stem) == "up" ? 1 : -1;
            bool stemAt = false;
            for (const score::Stroke& s : head->strokes)
                stemAt |=
                    s.from.x() == s.to.x() && head->pos.x() + s.from.x() == 100 + 5 * direction;
            EXPECT_TRUE(stemAt) << c.stem << " " << i;
        }
    }
}

TEST(EngraveLayout, PositionMarkClearsATwoCharacterLabel) {
    // Fret 3 reads "L2" with the position "1", fret 5 "3" with "1".
    const EntryList list(withClef("<note x='100' fret='3' string='2'><pitch><step>C</step>"
                                  "<octave>5</octave></pitch><type>quarter</type></note>"
                                  "<note x='200' fret='5' string='2'><pitch><step>D</step>"
                                  "<octave>5</octave></pitch><type>quarter</type></note>")
                             .c_str());
    score::EngraveOptions options;
    options.softwareFingers = true;
    const score::ScoreLayout layout = engrave(list, options);
    const score::Glyph* label = glyphNamed(layout.tablature, QStringLiteral("note1"));
    const score::Glyph* mark = glyphNamed(layout.tablature, QStringLiteral("position1"));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(label->text, QStringLiteral("L2"));
    const double labelRight =
        label->pos.x() +
        ScoreSymbols::ink(ScoreSymbol::TabNote, 0, label->text).boundingRect().right();
    const double markLeft =
        mark->pos.x() +
        ScoreSymbols::ink(ScoreSymbol::TabNote, 0, mark->text).boundingRect().left() * mark->scale;
    EXPECT_GE(markLeft, labelRight + 0.5);
    // A single character keeps its offset of 6.
    EXPECT_EQ(glyphNamed(layout.tablature, QStringLiteral("position2"))->pos.x(), 206);
}

TEST(EngraveLayout, LabelsOnNeighbouringLinesKeepAGap) {
    // A double stop on strings 1 and 2: the digits of the two labels do not touch.
    for (const QString& text : {QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("L2")}) {
        const QRectF ink = ScoreSymbols::ink(ScoreSymbol::TabNote, 0, text).boundingRect();
        EXPECT_GE(8 - ink.height(), 1.0) << text.toStdString();
    }
}

} // namespace
} // namespace velmora
