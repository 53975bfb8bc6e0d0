#include "mix_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dsound {

namespace {

constexpr double kMinDistance = 1.0;
constexpr double kMaxDistance = 1e9;
constexpr double kSpeedOfSound = 360.0;

// The engine's stereo panning: the front azimuth is scaled by 1.5, and each
// speaker's gain is its first-order decoding, 0.5 ± 0.5 sin φ + k cos φ.
constexpr double kAzimuthScale = 1.5;
constexpr double kFrontCoefficient = 0.0956624;
constexpr double kQuarterTurn = std::numbers::pi / 2;

double NearGain(double phi)
{
    return 0.5 + 0.5 * std::sin(phi) + kFrontCoefficient * std::cos(phi);
}

double FarGain(double phi)
{
    return 0.5 - 0.5 * std::sin(phi) + kFrontCoefficient * std::cos(phi);
}

double Length(const D3DVECTOR& v)
{
    return std::sqrt(double{v.x} * v.x + double{v.y} * v.y + double{v.z} * v.z);
}

double Dot(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return double{a.x} * b.x + double{a.y} * b.y + double{a.z} * b.z;
}

} // namespace

float MillibelsToAmplitude(LONG millibels)
{
    if (millibels <= DSBVOLUME_MIN)
        return 0.0f;
    return static_cast<float>(std::pow(10.0, millibels / 2000.0));
}

ChannelGains VolumePanGains(LONG volume, LONG pan)
{
    const float amplitude = MillibelsToAmplitude(volume);
    return {amplitude * (pan > 0 ? MillibelsToAmplitude(-pan) : 1.0f),
            amplitude * (pan < 0 ? MillibelsToAmplitude(pan) : 1.0f)};
}

SpatialMix Spatialize(const D3DVECTOR& position, const D3DVECTOR& velocity)
{
    const double distance = Length(position);
    const double distanceGain = distance <= kMinDistance ? 1.0 : kMinDistance / std::min(distance, kMaxDistance);

    // How far to the side the source stands, 0 (ahead, behind, above, or at
    // the listener's own position) to 1 (straight left or right). The side
    // it stands on keeps its level; the other side is turned down by the
    // ratio a constant-power pan across the two speakers would give.
    const double lateral = distance > 0.0 ? std::clamp(std::abs(position.x) / distance, 0.0, 1.0) : 0.0;
    const double farGain = std::sqrt((1.0 - lateral) / (1.0 + lateral));
    const bool toTheLeft = position.x < 0.0f;

    const double awaySpeed = distance > 0.0 ? Dot(velocity, position) / distance : 0.0;
    const double radialSpeed = std::clamp(awaySpeed, -kSpeedOfSound / 2, kSpeedOfSound / 2);

    SpatialMix mix;
    mix.gains.left = static_cast<float>(distanceGain * (toTheLeft ? 1.0 : farGain));
    mix.gains.right = static_cast<float>(distanceGain * (toTheLeft ? farGain : 1.0));
    mix.pitch = static_cast<float>(kSpeedOfSound / (kSpeedOfSound + radialSpeed));
    return mix;
}

ChannelGains EnginePanGains(float azimuth)
{
    const double phi = std::min(kAzimuthScale * std::abs(double{azimuth}), kQuarterTurn);
    const auto nearGain = static_cast<float>(NearGain(phi));
    const auto farGain = static_cast<float>(FarGain(phi));
    return azimuth < 0 ? ChannelGains{nearGain, farGain} : ChannelGains{farGain, nearGain};
}

SourcePan PanForGains(const ChannelGains& gains)
{
    const double nearWanted = std::max(gains.left, gains.right);
    const double farWanted = std::min(gains.left, gains.right);
    if (nearWanted <= 0.0)
        return {};
    // The near/far ratio rises from 1 at φ = 0 to infinity at φ = 90°:
    // find φ for the wanted ratio by bisection.
    double phi = kQuarterTurn;
    if (farWanted > 0.0) {
        const double ratio = nearWanted / farWanted;
        double low = 0.0;
        double high = kQuarterTurn;
        for (int step = 0; step < 48; ++step) {
            const double middle = (low + high) / 2;
            (NearGain(middle) < ratio * FarGain(middle) ? low : high) = middle;
        }
        phi = (low + high) / 2;
    }
    const double azimuth = phi / kAzimuthScale;
    return {static_cast<float>(gains.left > gains.right ? -azimuth : azimuth),
            static_cast<float>(nearWanted / NearGain(phi))};
}

} // namespace dsound
