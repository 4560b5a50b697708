#pragma once

// Tunables of the score artwork: fonts, sizes and colours of the drawn symbols.
namespace velmora::score_art {

// Emmentaler files live under a versioned folder; the first match of this pattern is used.
inline constexpr const char* kEngravingFontGlob = "/usr/share/lilypond/*/fonts/otf";
inline constexpr const char* kEngravingFontFile = "emmentaler-20.otf";
inline constexpr const char* kTextFontRegular = "/usr/share/fonts/truetype/paratype/PTS55F.ttf";
inline constexpr const char* kTextFontBold = "/usr/share/fonts/truetype/paratype/PTS75F.ttf";

// One em of the engraving font is the staff height: 4 spaces of 8 px.
inline constexpr double kEngravingPixelSize = 32;
inline constexpr double kStaffSpace = 8;

// Tablature labels: bold text on a white plate that hides the string line behind it.
inline constexpr double kTabTextPixelSize = 9.5;
inline constexpr double kTabPlatePadX = 1.5;
inline constexpr double kTabPlateHeight = 7;
// Tablature clef: the letters T, A, B stacked, this tall before the view scales it.
inline constexpr double kTabClefLetterSize = 13;
inline constexpr double kTabClefLineGap = 11;
inline constexpr double kTabClefCentre = 22;

// Accidentals of a key signature, x distance from one to the next.
inline constexpr double kSharpStep = 9.5;
inline constexpr double kFlatStep = 7.5;

inline constexpr unsigned kSymbolColor = 0x000000;
inline constexpr unsigned kTabTextColor = 0x1A1A1A;

} // namespace velmora::score_art
