// Whose settings the default output follows: OpenAL Soft's own files and
// variables, the user's first, with the layer's defaults only for keys
// nobody set. The settings are read as a process starts, so each output is
// tried in a fresh process of this test program, in the private home that
// run-isolated.sh gives it.
#include "tests/dsound/listening.h"

#include "platform/dsound/al_settings.h"

#include "testkit/harness/child_process.h"
#include "testkit/harness/recording_measures.h"
#include "testkit/harness/sound_server.h"
#include "testkit/harness/text_file.h"
#include "testkit/harness/wave_recording.h"
#include "tests/support/scratch_files.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dsoundtest {
namespace {

namespace fs = std::filesystem;
using dsound::AlSetting;

void WriteText(const fs::path& path, const std::string& text)
{
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a child process starts and reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// ---- Which defaults apply ------------------------------------------------

std::vector<std::string> Keys(const std::vector<AlSetting>& settings)
{
    std::vector<std::string> keys;
    for (const AlSetting& setting : settings)
        keys.push_back(std::string(setting.section) + "/" + std::string(setting.key));
    return keys;
}

// One set of configuration texts and the defaults that survive it. `files` holds contents, not
// paths; `stillDefault` names settings as section/key in the order of the defaults list, since the
// comparison minds the order.
struct ConfigurationCase {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> stillDefault;
};

class DefaultsNobodySet : public testing::TestWithParam<ConfigurationCase> {};

TEST_P(DefaultsNobodySet, AreTheOnlyOnesHandedOn)
{
    // Two sections, so that a case can set a known key under the wrong one.
    // BlockKeysAreOnlyTheirBlocks does: it sets pulse/period_size and alsa/allow-moves, neither of
    // which is in this list, so all three defaults stay.
    const std::vector<AlSetting> defaults = {
        {"general", "period_size", "256"}, {"general", "drivers", "pulse,"}, {"pulse", "allow-moves", "true"}};
    EXPECT_EQ(Keys(dsound::SettingsNobodySet(defaults, GetParam().files)), GetParam().stillDefault);
}

const std::vector<std::string> kAllDefaults = {"general/period_size", "general/drivers", "pulse/allow-moves"};

// SpreadOverSeveralFiles also pins that a block ends with its file: if [pulse] carried over from
// the first text to the third, the keys there would count as pulse/period_size and pulse/drivers,
// and both general defaults would remain.
INSTANTIATE_TEST_SUITE_P(
    Files, DefaultsNobodySet,
    testing::Values(
        ConfigurationCase{"NoFiles", {}, kAllDefaults},
        ConfigurationCase{"OnlyComments", {"# drivers = wave\n#[pulse]\n#allow-moves = false\n"}, kAllDefaults},
        ConfigurationCase{
            "KeysBeforeAnyBlockAreGeneral", {"drivers = wave\n"}, {"general/period_size", "pulse/allow-moves"}},
        ConfigurationCase{"GeneralBlockWithSpacesAndComment",
                          {"[general]\n  period_size=1024   # larger\n"},
                          {"general/drivers", "pulse/allow-moves"}},
        ConfigurationCase{
            "AnEmptyValueIsStillTheUsers", {"[general]\ndrivers =\n"}, {"general/period_size", "pulse/allow-moves"}},
        ConfigurationCase{
            "BlockKeysAreOnlyTheirBlocks", {"[pulse]\nperiod_size = 512\n[alsa]\nallow-moves = false\n"}, kAllDefaults},
        ConfigurationCase{
            "PulseBlock", {"[general]\n[pulse]\nallow-moves = false\n"}, {"general/period_size", "general/drivers"}},
        ConfigurationCase{"DeviceBlocksAreNotTheDefaultOutputs", {"[Some Card]\ndrivers = alsa\n"}, kAllDefaults},
        ConfigurationCase{
            "SpreadOverSeveralFiles", {"[pulse]\nallow-moves=no\n", "", "period_size = 64\ndrivers = alsa\n"}, {}}),
    [](const testing::TestParamInfo<ConfigurationCase>& info) { return info.param.name; });

TEST(ResamplerChoice, IsAGeneralKeyInAnyFileEvenEmpty)
{
    EXPECT_FALSE(dsound::ConfigurationsSetResampler({}));
    EXPECT_FALSE(dsound::ConfigurationsSetResampler({"# resampler = linear\n", "[pulse]\nresampler = cubic\n"}));
    EXPECT_TRUE(dsound::ConfigurationsSetResampler({"", "resampler = linear\n"}));
    EXPECT_TRUE(dsound::ConfigurationsSetResampler({"[general]\n  resampler=   # theirs\n"}));
    // The layer no longer hands the engine a resampler of its own.
    EXPECT_FALSE(dsound::ConfigurationsSetResampler({dsound::ConfigurationText(dsound::LayerDefaultSettings())}));
}

TEST(DefaultsText, ReadsBackAsTheSettingsItHolds)
{
    const std::vector<AlSetting>& defaults = dsound::LayerDefaultSettings();
    const std::string text = dsound::ConfigurationText(defaults);
    // Read back as if the user had written it: a key missing or under the wrong block would be
    // left over. Values do not count here, so the next check pins one, directly under its block.
    EXPECT_TRUE(dsound::SettingsNobodySet(defaults, {text}).empty()) << text;
    EXPECT_NE(text.find("[pulse]\nallow-moves = true\n"), std::string::npos) << text;
}

TEST(ConfigurationFiles, AreOpenAlSoftsInItsOrder)
{
    const std::map<std::string, std::string> environment = {
        {"HOME", "/home/u"}, {"XDG_CONFIG_DIRS", "/first:/second"}, {"XDG_CONFIG_HOME", "/home/u/cfg"}};
    // Answers like getenv: null for an unset name, otherwise a pointer into the map, which has to
    // outlive the call.
    const auto variable = [&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
    // OpenAL Soft lets later files override earlier ones, so XDG_CONFIG_DIRS, which names its most
    // important folder first, is expected reversed: /first:/second gives /second and then /first.
    EXPECT_EQ(dsound::AlConfigurationFiles(variable, "/opt/program"),
              (std::vector<std::string>{"/etc/openal/alsoft.conf", "/second/alsoft.conf", "/first/alsoft.conf",
                                        "/home/u/.alsoftrc", "/home/u/cfg/alsoft.conf", "/opt/program/alsoft.conf"}));
    // With HOME alone, the XDG fallbacks /etc/xdg and ~/.config step in, and the empty program
    // folder adds no entry.
    const auto bare = [](const char* name) -> const char* { return std::string(name) == "HOME" ? "/h" : nullptr; };
    EXPECT_EQ(dsound::AlConfigurationFiles(bare, ""),
              (std::vector<std::string>{"/etc/openal/alsoft.conf", "/etc/xdg/alsoft.conf", "/h/.alsoftrc",
                                        "/h/.config/alsoft.conf"}));
}

// ---- Reading the files ---------------------------------------------------

using State = dsound::ConfigurationFile::State;

// Whatever stands at a configuration path: only a regular file within the
// bound is read, and nothing blocks or grows without end.
TEST(ConfigurationFileReading, ReadsOnlyRegularFilesWithinTheBound)
{
    const fs::path folder = fs::path(testsupport::ScratchPath("configurations"));
    fs::create_directories(folder / "folder");
    WriteText(folder / "alsoft.conf", "drivers = wave\n");
    WriteText(folder / "empty.conf", "");
    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    WriteText(folder / "huge.conf", "");
    fs::resize_file(folder / "huge.conf", dsound::kMaxConfigurationBytes + 1);
    WriteText(folder / "largest.conf", std::string(dsound::kMaxConfigurationBytes, '#'));

    const struct {
        fs::path path;
        State state;
        std::string text;
    } cases[] = {
        {folder / "alsoft.conf", State::Read, "drivers = wave\n"},
        {folder / "empty.conf", State::Read, ""},
        {folder / "largest.conf", State::Read, std::string(dsound::kMaxConfigurationBytes, '#')},
        {folder / "missing.conf", State::Skipped, ""},
        {folder / "folder", State::Skipped, ""},
        {pipe, State::Skipped, ""},
        {"/dev/zero", State::Skipped, ""},
        {"/dev/null", State::Skipped, ""},
        {folder / "huge.conf", State::TooLarge, ""},
    };
    for (const auto& c : cases) {
        const dsound::ConfigurationFile read = dsound::ReadConfigurationFile(c.path);
        EXPECT_EQ(read.state, c.state) << c.path;
        EXPECT_EQ(read.text, c.text) << c.path;
    }
}

dsound::ConfigurationFile Read(std::string text)
{
    return {State::Read, std::move(text)};
}

const dsound::ConfigurationFile kSkipped{State::Skipped, {}};
const dsound::ConfigurationFile kTooLarge{State::TooLarge, {}};
const std::string kMark = "# Defaults for the keys no other file sets\n";

struct HandingCase {
    const char* name;
    std::vector<dsound::ConfigurationFile> earlier;
    std::optional<dsound::ConfigurationFile> named;
    // The private file's text; none when ALSOFT_CONF is left alone.
    std::optional<std::string> handed;
};

class HandedConfiguration : public testing::TestWithParam<HandingCase> {};

TEST_P(HandedConfiguration, KeepsTheUsersFilesAndNeverLeavesAnUnreadableOneToOpenAlSoft)
{
    const std::vector<AlSetting> defaults = {{"general", "periods", "4"}, {"pulse", "allow-moves", "true"}};
    EXPECT_EQ(dsound::HandedConfiguration(defaults, GetParam().earlier, GetParam().named), GetParam().handed);
}

const std::string kBothDefaults = "[general]\nperiods = 4\n[pulse]\nallow-moves = true\n";

INSTANTIATE_TEST_SUITE_P(
    Files, HandedConfiguration,
    testing::Values(HandingCase{"NothingAnywhere", {kSkipped, kSkipped}, std::nullopt, kMark + kBothDefaults},
                    HandingCase{"FoldersAndPipesGiveNothing",
                                {kSkipped, Read("periods = 2\n")},
                                std::nullopt,
                                kMark + "[pulse]\nallow-moves = true\n"},
                    HandingCase{"TheNamedFileComesFirst",
                                {},
                                Read("[pulse]\nallow-moves = no"),
                                "[pulse]\nallow-moves = no\n" + kMark + "[general]\nperiods = 4\n"},
                    HandingCase{"EverythingSetAndTheNamedFileReadable",
                                {Read("periods = 8\n")},
                                Read("[pulse]\nallow-moves = no\n"),
                                std::nullopt},
                    HandingCase{"EverythingSetButTheNamedFileIsAPipe",
                                {Read("periods = 8\n[pulse]\nallow-moves = no\n")},
                                kSkipped,
                                kMark},
                    HandingCase{"OurOwnDefaultsInheritedAreHandedAfresh",
                                {},
                                Read("periods = 2\n" + kMark + kBothDefaults),
                                "periods = 2\n" + kMark + "[pulse]\nallow-moves = true\n"},
                    HandingCase{"AHugeEarlierFileMayHoldAnyKey", {kTooLarge}, std::nullopt, std::nullopt},
                    HandingCase{"AHugeEarlierFileAndANamedPipe", {kTooLarge}, kSkipped, kMark},
                    HandingCase{"AHugeNamedFileIsOpenAlSoftsToRead", {}, kTooLarge, std::nullopt}),
    [](const testing::TestParamInfo<HandingCase>& info) { return info.param.name; });

// ---- The private file a killed start left ---------------------------------

// A process that has ended: its id names no process any more.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

// A start removes the settings files that killed starts of this user left
// in the runtime folder, and none of a process still running, of a file
// someone holds locked, or of another user; its own is gone once it ends.
TEST(LeftSettingsFiles, AStartRemovesWhatKilledStartsLeftAndNothingElse)
{
    const fs::path runtime = testsupport::ScratchPath("runtime-of-a-start");
    fs::create_directories(runtime);
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(getpid());
    const std::vector<std::string> kept = {
        "openal-settings-" + ended + "-held00", "openal-settings-" + ended + "-other0",
        "openal-settings-" + running + "-alive0", "openal-settings-oldnam", "someone-elses-" + ended + "-file"};
    for (const std::string& name : {"openal-settings-" + ended + "-left00", "openal-settings-" + ended + "-left01"})
        WriteText(runtime / name, "[general]\nperiods = 4\n");
    for (const std::string& name : kept)
        WriteText(runtime / name, "");
    const int held = open((runtime / kept[0]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    ASSERT_EQ(chown((runtime / kept[1]).c_str(), 65534, 65534), 0) << "the test runs as root";

    // The layer's start-up runs as a process of this test program starts.
    const e2e::CommandResult start = e2e::RunCommand({fs::read_symlink("/proc/self/exe"), "--gtest_list_tests"},
                                                     e2e::Environment().Set("XDG_RUNTIME_DIR", runtime));
    close(held);
    ASSERT_EQ(start.exitCode, 0);

    std::vector<std::string> sorted = kept;
    std::ranges::sort(sorted);
    EXPECT_EQ(Names(runtime), sorted);
}

// ---- What a real output then does ----------------------------------------

constexpr double kToneHz = 1000;
// Leaves 0.5 s to measure once the tests have cut 0.05 s from each end.
constexpr double kToneSeconds = 0.6;

fs::path Home()
{
    // HOME has to be set, as a path cannot be made from a null pointer, and has to be a private
    // one: the tests write and delete settings files in it.
    return std::getenv("HOME");
}

// Opens the default output, plays the tone (`hz` in a file at `rate`) once
// to its end and closes everything: 0, or the number of the step that
// failed.
int PlayTone(DWORD rate, double hz)
{
    IDirectSound* made = nullptr;
    if (DirectSoundCreate(nullptr, &made, nullptr) != DS_OK)
        return 1;
    const ComRef<IDirectSound> device(made);
    // Without 3D, a centred buffer plays at the file's own level on both
    // sides.
    const PcmFormat format{1, rate, 16};
    const auto buffer = CreateFilledBuffer(device.get(), format, ToneSamples(format, kToneSeconds, {hz}),
                                           DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN);
    if (buffer->Play(0, 0, 0) != DS_OK)
        return 2;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Status(buffer.get()) != 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return 0;
}

// In a child process, with the settings of the moment.
[[noreturn]] void PlayToneOnDefaultOutput(DWORD rate = 48000, double hz = kToneHz)
{
    std::exit(PlayTone(rate, hz));
}

// OpenAL Soft's wave writer as the default output, writing to `written`.
std::string WaveWriterSettings(const fs::path& written)
{
    return "drivers = wave\nsample-type = int16\nchannels = stereo\nfrequency = 48000\n[wave]\nfile = " +
           written.string() + "\n";
}

class RealOutput : public testing::Test {
protected:
    // The threadsafe style starts the program anew instead of just forking, so the child reads the
    // settings afresh. It repeats the test body up to EXPECT_EXIT, and so writes the same settings
    // file again.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override
    {
        // Removing a file that is not there is no error, so this serves both tests. A leftover
        // .alsoftrc would force the wave driver on the next one.
        fs::remove(Home() / ".alsoftrc");
        fs::remove(Home() / ".asoundrc");
        unsetenv("PULSE_SERVER");
    }
};

TEST_F(RealOutput, TheUsersOwnDriverChoiceWins)
{
    const fs::path written = Home() / "heard.wav";
    WriteText(Home() / ".alsoftrc", WaveWriterSettings(written));
    EXPECT_EXIT(PlayToneOnDefaultOutput(), testing::ExitedWithCode(0), "");

    const e2e::Recording heard = e2e::ReadWaveRecording(written);
    ASSERT_EQ(heard.channels, 2);
    const Signal left = e2e::ChannelSignal(heard, 0);
    const auto onset = OnsetSeconds(left);
    ASSERT_TRUE(onset) << "the wave writer's file holds no sound";
    for (int channel = 0; channel < 2; ++channel) {
        const Signal steady = e2e::ChannelSignal(heard, channel).Slice(*onset + 0.05, kToneSeconds - 0.1);
        EXPECT_NEAR(DominantFrequency(steady), kToneHz, 1.0);
        EXPECT_NEAR(RmsDb(steady), kToneDb, 0.2);
    }
}

// A 3 kHz tone in an 8 kHz file: the layer's own band-limited upsampling
// keeps its level where nobody chose a resampler; a user's own choice of
// the engine's linear one, which loses 3.7 dB of it, is what plays.
TEST_F(RealOutput, TheUsersOwnResamplerWins)
{
    constexpr double kHighHz = 3000;
    for (const bool userChoosesLinear : {false, true}) {
        SCOPED_TRACE(userChoosesLinear ? "resampler = linear" : "no resampler set");
        const fs::path written = Home() / "resampled.wav";
        WriteText(Home() / ".alsoftrc",
                  WaveWriterSettings(written) + (userChoosesLinear ? "[general]\nresampler = linear\n" : ""));
        EXPECT_EXIT(PlayToneOnDefaultOutput(8000, kHighHz), testing::ExitedWithCode(0), "");

        const e2e::Recording heard = e2e::ReadWaveRecording(written);
        const Signal left = e2e::ChannelSignal(heard, 0);
        const auto onset = OnsetSeconds(left);
        ASSERT_TRUE(onset) << "the wave writer's file holds no sound";
        const Signal steady = left.Slice(*onset + 0.05, kToneSeconds - 0.1);
        EXPECT_NEAR(DominantFrequency(steady), kHighHz, 3.0);
        if (userChoosesLinear)
            EXPECT_NEAR(RmsDb(steady), kToneDb - 3.66, 0.3);
        else
            EXPECT_NEAR(RmsDb(steady), kToneDb, 0.5);
    }
}

// The threads of this process running with the real-time round-robin
// policy, as the kernel reports them in /proc.
int RoundRobinThreads()
{
    int count = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream sched(task.path() / "sched");
        for (std::string line; std::getline(sched, line);)
            if (line.starts_with("policy") && line.ends_with(" " + std::to_string(SCHED_RR)))
                ++count;
    }
    return count;
}

// Opens the default output, plays a tone looping and exits with the number
// of round-robin threads while it plays (101 when a step failed).
[[noreturn]] void ExitWithRoundRobinThreadsWhilePlaying()
{
    IDirectSound* made = nullptr;
    if (DirectSoundCreate(nullptr, &made, nullptr) != DS_OK)
        std::exit(101);
    const ComRef<IDirectSound> device(made);
    const PcmFormat format{1, 48000, 16};
    const auto buffer = CreateFilledBuffer(device.get(), format, ToneSamples(format, kToneSeconds, {kToneHz}), 0);
    if (buffer->Play(0, 0, DSBPLAY_LOOPING) != DS_OK)
        std::exit(101);
    const int before = RoundRobinThreads();
    int during = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (during <= before && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        during = RoundRobinThreads();
    }
    std::exit(during);
}

// Whether this process may give a thread a real-time policy at all.
bool RealTimeGranted()
{
    bool granted = false;
    std::thread probe([&] {
        const sched_param lowest{sched_get_priority_min(SCHED_RR)};
        granted = pthread_setschedparam(pthread_self(), SCHED_RR, &lowest) == 0;
    });
    probe.join();
    return granted;
}

// The thread that mixes runs real-time, at the lowest priority, where the
// system grants it; the user's own rt-prio decides otherwise, 0 for the
// normal policy. The output is a private PulseAudio server.
TEST_F(RealOutput, TheMixingThreadRunsRealTimeUnlessTheUserSaysOtherwise)
{
    if (!RealTimeGranted())
        GTEST_SKIP() << "this system grants no real-time priority";
    const e2e::SoundServer server("dsound_priority");
    for (const std::string& entry : server.ClientEnvironment().Apply())
        if (entry.starts_with("PULSE_SERVER="))
            setenv("PULSE_SERVER", entry.substr(entry.find('=') + 1).c_str(), 1);
    struct Case {
        const char* users;
        int roundRobinThreads;
    };
    for (const Case& c : {Case{"", 1}, Case{"rt-prio = 0\n", 0}, Case{"rt-prio = 1\n", 1}}) {
        SCOPED_TRACE(*c.users ? c.users : "no rt-prio set");
        WriteText(Home() / ".alsoftrc", std::string("[general]\ndrivers = pulse\n") + c.users);
        EXPECT_EXIT(ExitWithRoundRobinThreadsWhilePlaying(), testing::ExitedWithCode(c.roundRobinThreads), "");
    }
}

// ALSA's own default device, with no sound server at all: a file plugin in
// the user's ~/.asoundrc, converted to 16 bits, at OpenAL Soft's own
// stereo 44.1 kHz.
TEST_F(RealOutput, WithoutASoundServerAlsasDefaultPlays)
{
    const fs::path written = Home() / "alsa.raw";
    WriteText(Home() / ".asoundrc", "pcm.!default {\n  type plug\n  slave {\n    pcm {\n      type file\n"
                                    "      slave.pcm \"null\"\n      file \"" +
                                        written.string() +
                                        "\"\n"
                                        "      format \"raw\"\n    }\n    format S16_LE\n  }\n}\n");
    // No server answers at this socket, which leaves ALSA to play. Set before the child starts,
    // which inherits it.
    setenv("PULSE_SERVER", "unix:/nonexistent/corvale/pulse/native", 1);
    EXPECT_EXIT(PlayToneOnDefaultOutput(), testing::ExitedWithCode(0), "");

    const std::string raw = e2e::ReadTextFile(written);
    std::vector<std::int16_t> samples(raw.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(std::int16_t));
    // A raw file carries no rate, so 44100 is an assumption that the frequency check confirms: had
    // the output run at 48000 Hz, the 1000 Hz tone would measure as 918.75 Hz.
    const StereoSignal heard = StereoSignal::FromInterleaved16(samples, 44100);
    const auto onset = OnsetSeconds(heard.left);
    ASSERT_TRUE(onset) << "ALSA's file holds no sound";
    const StereoSignal steady = heard.Slice(*onset + 0.05, kToneSeconds - 0.1);
    EXPECT_NEAR(DominantFrequency(steady.left), kToneHz, 1.0);
    EXPECT_NEAR(RmsDb(steady.left), kToneDb, 0.2);
    EXPECT_NEAR(RmsDb(steady.right), kToneDb, 0.2);
}

} // namespace
} // namespace dsoundtest
