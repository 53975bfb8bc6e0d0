/*
 * Puts a slider's position into words for a screen reader and ties each slider's control ID to its
 * label and its word function. The volume, pan and position functions scale the raw integer by
 * kReadingScale before formatting it; the velocity words build on the position words.
 */
#include "docview/slider_readings.h"

#include "dsound/dsound.h"
#include "res/resource.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string Formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::string VolumeWords(int nVolume)
{
    if (nVolume <= DSBVOLUME_MIN)
        return "silent";
    return Formatted("%.1f dB", nVolume * kReadingScale);
}

std::string PanWords(int nPan)
{
    if (nPan == 0)
        return "centre";
    const char* side = nPan < 0 ? "left" : "right";
    if (nPan <= DSBPAN_LEFT || nPan >= DSBPAN_RIGHT)
        return std::string(side) + " only";
    // The side word carries the sign, so the number is printed without it: -600 reads "6.0 dB to
    // the left".
    return Formatted("%.1f dB", std::abs(nPan) * kReadingScale) + " to the " + side;
}

std::string PositionWords(int nPosition)
{
    return Formatted("%+.2f units", nPosition * kReadingScale);
}

std::string VelocityWords(int nVelocity)
{
    return PositionWords(nVelocity) + " per second";
}

const SliderReading kSliderReadings[8] = {
    {IDC_PAN, "Pan", &PanWords},
    {IDC_VOLUME, "Volume", &VolumeWords},
    {IDC_POSITION_X, "Position x", &PositionWords},
    {IDC_POSITION_Y, "Position y", &PositionWords},
    {IDC_POSITION_Z, "Position z", &PositionWords},
    {IDC_VELOCITY_X, "Velocity x", &VelocityWords},
    {IDC_VELOCITY_Y, "Velocity y", &VelocityWords},
    {IDC_VELOCITY_Z, "Velocity z", &VelocityWords},
};
