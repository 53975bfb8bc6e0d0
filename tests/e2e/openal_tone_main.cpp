// A small OpenAL Soft client standing in for the program's sound: it opens
// the default playback device, as the program's device layer does, plays a
// sine tone to its end and exits. Exit code 2: no device could be opened.
//
//   e2e_openal_tone FREQUENCY SECONDS
#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kSampleRate = 48000;
constexpr double kAmplitude = 0.5;

struct DeviceCloser {
    void operator()(ALCdevice* device) const { alcCloseDevice(device); }
};

struct ContextDestroyer {
    void operator()(ALCcontext* context) const
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
};

std::vector<std::int16_t> Sine(double frequency, double seconds)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(i) / kSampleRate;
        samples[i] = static_cast<std::int16_t>(std::lround(kAmplitude * 32767 * std::sin(phase)));
    }
    return samples;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 64;
    const double frequency = std::stod(argv[1]);
    const double seconds = std::stod(argv[2]);

    const std::unique_ptr<ALCdevice, DeviceCloser> device(alcOpenDevice(nullptr));
    if (!device)
        return 2;
    const std::unique_ptr<ALCcontext, ContextDestroyer> context(alcCreateContext(device.get(), nullptr));
    if (!context || !alcMakeContextCurrent(context.get()))
        return 3;

    const auto samples = Sine(frequency, seconds);
    ALuint buffer = 0;
    ALuint source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * 2), kSampleRate);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(source);
    ALint state = AL_PLAYING;
    while (state == AL_PLAYING) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        alGetSourcei(source, AL_SOURCE_STATE, &state);
    }
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
    return alGetError() == AL_NO_ERROR ? 0 : 4;
}
