#pragma once

// Colours of the score view's buttons.
namespace velmora::score_buttons {

inline constexpr unsigned kPlate = 0x00AEEF;
inline constexpr unsigned kInk = 0xFFFFFF;
inline constexpr unsigned kArrowPlate = 0x414042;
inline constexpr unsigned kEasyPlate = 0x00AEEF;
inline constexpr unsigned kEasyRim = 0x0077A8;

} // namespace velmora::score_buttons
