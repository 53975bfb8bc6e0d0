// DirectSound's loudness and 3D model as plain arithmetic: what each output
// channel's gain and the playback rate become for a buffer's volume, pan,
// 3D position and velocity. The engine is told only these results.
#pragma once

#include "dsound.h"

namespace dsound {

struct ChannelGains {
    float left = 1.0f;
    float right = 1.0f;
};

// Amplitude of a level in hundredths of a decibel; DSBVOLUME_MIN and below
// is silence.
float MillibelsToAmplitude(LONG millibels);

// Volume scales both channels; a positive pan attenuates only the left
// channel by pan/100 dB, a negative pan only the right.
ChannelGains VolumePanGains(LONG volume, LONG pan);

struct SpatialMix {
    ChannelGains gains;
    float pitch = 1.0f;
};

// The listener stands at the origin facing +z with +y up (left-handed: +x is
// to the right). Beyond the minimum distance of 1 the amplitude falls as 1/d
// (up to the maximum distance); direction pans across the two speakers at
// constant power by azimuth; Doppler scales the rate by c / (c + v) for the
// speed v away from the listener, clamped to ±c/2, with c = 360 units/s.
SpatialMix Spatialize(const D3DVECTOR& position, const D3DVECTOR& velocity);

} // namespace dsound
