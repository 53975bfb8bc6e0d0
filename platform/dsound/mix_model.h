// DirectSound's loudness and 3D model as plain arithmetic: what each output
// channel's gain and the playback rate become for a buffer's volume, pan,
// 3D position and velocity. The engine is told only these results.
#pragma once

#include "dsound/dsound.h"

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
// (up to the maximum distance); direction is the pan law's: with s = |x| / d,
// the channel on the source's side keeps gain 1 and the other gets
// sqrt((1 - s) / (1 + s)), the two channels' ratio of a constant-power pan
// by azimuth (a source ahead, behind, above or at the listener keeps both
// channels at gain 1); Doppler scales the rate by c / (c + v) for the
// speed v away from the listener, clamped to ±c/2, with c = 360 units/s.
SpatialMix Spatialize(const D3DVECTOR& position, const D3DVECTOR& velocity);

// Where one engine source of a mono sound stands, and how loud it plays, so
// that the engine's own stereo panning gives exactly `gains`. The engine
// (OpenAL Soft, HRTF off, stereo output) pans a source at azimuth θ with
// φ = min(1.5 |θ|, 90°) to 0.5 ∓ 0.5 sin φ + k cos φ on the near and far
// side (k = 0.0957): the far side falls to silence at θ = 60°. Measured on
// the engine's loopback and real outputs against every pan law: within
// 0.06 dB, and exact silence at a hard pan.
struct SourcePan {
    float azimuth = 0.0f; // radians, negative to the left
    float gain = 0.0f;
};
SourcePan PanForGains(const ChannelGains& gains);
// The channel gains the engine gives a source at `azimuth` with gain 1.
ChannelGains EnginePanGains(float azimuth);

} // namespace dsound
