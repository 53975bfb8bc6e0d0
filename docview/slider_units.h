// The 3D sliders' units: a slider value v stands for v hundredths of the
// device's distance unit (or of a unit per second, for velocity).
//
// Both directions are exact as the form has always done them, so a value
// does not always survive the trip: 10 becomes 0.099999998f and reads back
// as 9, while 50 and 100 come back unchanged.
#pragma once

// The range of every position and velocity slider: -3.00 to +3.00.
constexpr int kSlider3DMin = -300;
constexpr int kSlider3DMax = 300;

// A device component as a slider value: times 100 in double precision
// (exact there), truncated toward zero.
constexpr int SliderFromDistance(float fDistance)
{
    return static_cast<int>(static_cast<double>(fDistance) * 100.0);
}

// A slider value as a device component: times the single-precision
// constant nearest 0.01, rounded to single precision.
constexpr float DistanceFromSlider(int nSlider)
{
    return static_cast<float>(static_cast<float>(nSlider) * 0.0099999998f);
}
