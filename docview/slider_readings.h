// How a screen reader reads each slider of the mixer form: its name, from
// the labels a sighted user reads for it, and its position in the units the
// README uses. Every slider's position reads as position x kReadingScale:
// volume and pan in dB (the device's hundredths of a dB), position and
// velocity in 3D units (the sliders' hundredths of a unit).
#pragma once

#include <string>

constexpr double kReadingScale = 0.01;

// "-6.0 dB", "silent" at the minimum.
std::string VolumeWords(int nVolume);
// "centre", "6.0 dB to the left", "left only" at the end (the other side
// silent).
std::string PanWords(int nPan);
// "+1.50 units", "0.00 units".
std::string PositionWords(int nPosition);
// "-0.25 units per second".
std::string VelocityWords(int nVelocity);

struct SliderReading {
    int nID;
    const char* name;
    std::string (*words)(int nPos);
};

// Every slider of the form, in resource order.
extern const SliderReading kSliderReadings[8];
