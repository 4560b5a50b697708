#pragma once

// The screen sizes from which the artwork is drawn magnified.
namespace velmora::screen_tunables {

// Screens larger than this in both directions draw the artwork at kLargeMagnification.
inline constexpr int kLargeScreenPixels = 1400;
inline constexpr double kLargeMagnification = 1.8;

// The magnificationFactor of a screen of that size.
constexpr double magnificationFor(int width, int height) {
    return width > kLargeScreenPixels && height > kLargeScreenPixels ? kLargeMagnification : 1.0;
}

} // namespace velmora::screen_tunables
