#include "bench/mixing/voice_scene.h"

#include "testkit/sound/wavefile.h"

#include <random>

namespace bench {

namespace {

// Within the sliders' reach, but at least this far from zero on each axis.
constexpr float kReach = 3.0f;
constexpr float kLeastOffset = 0.25f;

float Coordinate(std::mt19937& random)
{
    std::uniform_real_distribution<float> magnitude(kLeastOffset, kReach);
    std::bernoulli_distribution negative(0.5);
    const float value = magnitude(random);
    return negative(random) ? -value : value;
}

D3DVECTOR Vector(std::mt19937& random)
{
    const float x = Coordinate(random);
    const float y = Coordinate(random);
    const float z = Coordinate(random);
    return {x, y, z};
}

} // namespace

std::vector<SceneVoice> MakeScene(int count, std::uint32_t rate)
{
    std::mt19937 random(20240601u + static_cast<unsigned>(count));
    std::uniform_real_distribution<double> frequency(110.0, 1760.0);
    // Quiet enough that a thousand of them together clip only rarely.
    constexpr double kAmplitude = 0.02;
    std::vector<SceneVoice> scene(static_cast<std::size_t>(count));
    for (SceneVoice& voice : scene) {
        voice.samples = testkit::SineSamples16(frequency(random), 1.0, rate, 1, kAmplitude);
        voice.rate = rate;
        voice.position = Vector(random);
        voice.velocity = Vector(random);
    }
    return scene;
}

} // namespace bench
