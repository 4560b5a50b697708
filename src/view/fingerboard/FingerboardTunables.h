#pragma once

#include <QColor>

#include <chrono>

// Tunables of the fingerboard view: geometry in pixels at scale 1, colours and times.
namespace velmora::fingerboard_config {

using namespace std::chrono_literals;

inline constexpr double kViewX = 20;
inline constexpr double kMaskHeight = 200;
inline constexpr int kLastWire = 24;
// Frets shown when the routine names none.
inline constexpr int kDefaultShownFrets = 12;
// Frets shown under an alternate tuning.
inline constexpr int kAlternateTuningFrets = 21;

// Strings: spread over kNutSpan from kNutFirstY at the nut, kEndMargin inside wire L's ends.
inline constexpr double kStringStartX = 35;
inline constexpr double kNutFirstY = 49;
inline constexpr double kNutSpan = 117;
inline constexpr double kEndMargin = 12;
inline constexpr double kStringThickness = 3;
inline constexpr double kPairGap = 5;    // second string of a pair, below the first
inline constexpr double kShadowDrop = 4; // shadow below its string
inline constexpr double kShadowStart = 15;
inline constexpr double kDimAlpha = 0.5;
inline const QColor kStringLight{0xFF, 0xFD, 0xE9};
inline const QColor kStringDark{0x41, 0x40, 0x42};

// Markers.
inline constexpr double kOpenMarkerX = 18;
inline constexpr double kPairMarkerDrop = 3;
inline constexpr double kAlterScale = 0.6;
inline constexpr double kAlterX = 18;
inline constexpr double kAlterY = 14;
inline constexpr double kLetterShiftedX = -2;
inline const QColor kUpcoming{0xCF, 0x16, 0x1B};
inline const QColor kPlayed{0x09, 0xAE, 0xED};
inline const QColor kWhite{0xFF, 0xFF, 0xFF};
inline const QColor kBlack{0x00, 0x00, 0x00};
inline constexpr double kSoundingGlowBlur = 20;
inline constexpr double kSoundingGlowStrength = 3;

// Fret numbers.
inline constexpr double kFretNumberY = 13;
inline constexpr double kUnusedFretAlpha = 0.3;

// Banjo: the short string starts here and its open note sits at the fifth fret.
inline constexpr double kBanjoShortStringX = 300;
inline constexpr int kBanjoShortStringFret = 5;

// String vibration on iOS.
inline constexpr double kVibrationGlowBlur = 10;
inline constexpr double kVibrationGlowStrength = 2;
inline constexpr double kVibrationGlowAlpha = 0.75;
inline constexpr std::chrono::milliseconds kVibrationDrop = 30ms;

// The orientation switch.
inline constexpr double kSwitchInsetX = 100;
inline constexpr std::chrono::milliseconds kSwitchFade = 250ms;
inline constexpr std::chrono::milliseconds kSwitchShowDelay = 1s;
inline constexpr std::chrono::milliseconds kBoardFade = 150ms;
inline constexpr std::chrono::milliseconds kTextTurn = 200ms;

} // namespace velmora::fingerboard_config
