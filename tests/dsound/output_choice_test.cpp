// Which output the default device plays through, and with which settings:
// the layer's own stream with OpenAL Soft's rate, period, priority and move
// settings honoured, or OpenAL Soft's own output where the user configured one only
// it knows.
#include "platform/dsound/output_settings.h"

#include <gtest/gtest.h>

namespace {

using dsound::OutputSettings;
using dsound::OutputSettingsFrom;

// Feeds configuration texts and a drivers variable to OutputSettingsFrom and checks the settings
// that come back, without playing a sound. A later text overrides an earlier one, and a non-empty
// variable overrides the texts. The first two tests settle whether the layer uses its own stream;
// the others check the period, rate, move and priority values that follow from defaults, user
// choices and unusable input.
struct Case {
    const char* what;
    std::vector<std::string> files;
    const char* driversVariable;
    bool ownStream;
};

TEST(OutputChoice, TheOwnStreamUnlessTheUserChoseWhatOnlyTheEngineDoes)
{
    // With a drivers list, what comes first decides: "pulse,alsa" keeps the own stream,
    // "alsa,pulse" does not. The channels key counts outside a block but not under [alsa].
    const Case cases[] = {
        {"no files", {}, nullptr, true},
        {"unrelated keys", {"[general]\nresampler = cubic\nhrtf = false\n"}, nullptr, true},
        {"the server first, said by the user", {"drivers = pulse,alsa\n"}, nullptr, true},
        {"another backend first", {"drivers = alsa,pulse\n"}, nullptr, false},
        {"the server excluded", {"drivers = -pulse\n"}, nullptr, false},
        {"a later file puts the server back", {"drivers = alsa\n", "drivers = pulse\n"}, nullptr, true},
        {"the variable wins over the files", {"drivers = pulse\n"}, "alsa", false},
        {"an empty variable is unset", {}, "", true},
        {"a channel layout", {"channels = surround51\n"}, nullptr, false},
        {"a sample type", {"sample-type = int16\n"}, nullptr, false},
        {"the server output's own options", {"[pulse]\nfix-rate = true\n"}, nullptr, false},
        {"a key of the same name elsewhere", {"[alsa]\nchannels = mono\n"}, nullptr, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputSettingsFrom(c.files, c.driversVariable).ownStream, c.ownStream) << c.what;
}

TEST(OutputChoice, AFileWhoseKeysAreUnknownLeavesTheOutputToTheEngine)
{
    // nullopt stands for keys that could not be learnt; an empty list means no files and keeps the
    // own stream.
    EXPECT_FALSE(OutputSettingsFrom(std::nullopt, nullptr).ownStream);
}

TEST(OutputChoice, TheLayersPeriodsUnlessTheUserSetOthers)
{
    // The vector is spelled out because a bare {} would make an empty optional, the unknown-keys
    // case.
    const OutputSettings ours = OutputSettingsFrom(std::vector<std::string>{}, nullptr);
    EXPECT_EQ(ours.periodFrames, 256u);
    EXPECT_EQ(ours.periods, 4u);
    EXPECT_FALSE(ours.rate) << "the sink's own rate";
    EXPECT_TRUE(ours.allowMoves);
    EXPECT_EQ(ours.realTimePriority, 1) << "the lowest real-time priority, where granted";
    EXPECT_FALSE(ours.periodsChosen);

    // The quoted "44100" must read as a number and "off" as false.
    const OutputSettings users = OutputSettingsFrom(
        std::vector<std::string>{"[general]\nperiod_size = 1024\nperiods = 3\nfrequency = \"44100\"\nrt-prio = 2\n"
                                 "[pulse]\nallow-moves = off\n"},
        nullptr);
    EXPECT_EQ(users.periodFrames, 1024u);
    EXPECT_EQ(users.periods, 3u);
    EXPECT_EQ(users.rate, 44100u);
    EXPECT_FALSE(users.allowMoves);
    EXPECT_EQ(users.realTimePriority, 2);
    EXPECT_TRUE(users.periodsChosen);
}

TEST(OutputChoice, SettingsOutOfTheEnginesRangeAreBroughtIntoIt)
{
    // Period values are clamped, 8 up to 64 and 99 down to 16, but the 100 Hz rate is dropped, not
    // raised.
    const OutputSettings settings =
        OutputSettingsFrom(std::vector<std::string>{"period_size = 8\nperiods = 99\nfrequency = 100\n"}, nullptr);
    EXPECT_EQ(settings.periodFrames, 64u);
    EXPECT_EQ(settings.periods, 16u);
    EXPECT_FALSE(settings.rate) << "a rate the engine refuses is no request";

    // A word or a negative count falls back to the defaults, 256 and 4, instead of being clamped
    // to a limit.
    const OutputSettings garbled =
        OutputSettingsFrom(std::vector<std::string>{"period_size = many\nperiods = -2\n"}, nullptr);
    EXPECT_EQ(garbled.periodFrames, 256u);
    EXPECT_EQ(garbled.periods, 4u);
}

TEST(OutputChoice, TheUsersRealTimePriorityWinsEvenWhenItIsNone)
{
    const auto priority = [](const char* text) {
        return OutputSettingsFrom(std::vector<std::string>{text}, nullptr).realTimePriority;
    };
    EXPECT_EQ(priority("rt-prio = 0\n"), 0);
    EXPECT_EQ(priority("rt-prio = 5\n"), 5);
    // Unlike a garbled period size, a garbled priority does not return to the layer's default,
    // which is 1.
    EXPECT_EQ(priority("rt-prio = high\n"), 0) << "a value OpenAL Soft reads as 0";
}

} // namespace
