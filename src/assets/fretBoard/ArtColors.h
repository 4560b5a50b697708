#pragma once

#include <QColor>

namespace velmora::art {

// Colours shared by the fingerboard artwork.
inline const QColor kMarkerBody{0x58, 0x59, 0x5B};
inline const QColor kMarkerRing{0xBC, 0xBE, 0xC0};
inline const QColor kMarkerLetter{0xF1, 0xF2, 0xF2};
inline const QColor kAlterSign{0xD1, 0xD3, 0xD4};
inline const QColor kFretNumber{0xBC, 0xBE, 0xC0};
inline const QColor kSwitchBody{0x41, 0x40, 0x42};
inline const QColor kSwitchTop{0x58, 0x59, 0x5B};
inline const QColor kSwitchIcon{0xFF, 0xFF, 0xFF};
inline const QColor kAccent{0x00, 0xAE, 0xEF};

// Family of the application font.
inline constexpr const char* kFontFamily = "PT Sans";

} // namespace velmora::art
