/*
 * Decides how the default output is opened by laying the user's configuration texts over the
 * layer's defaults and reading typed values out of the merged map. The user's own keys are also
 * kept in a separate map, because some decisions depend on who set a key and not only on its
 * value. A value that can't be parsed, or a rate below the minimum, leaves the field's default
 * standing, while period sizes and counts out of range are clamped.
 */
#include "output_settings.h"

#include "al_config_file.h"
#include "al_settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <map>
#include <string_view>
#include <strings.h>

namespace dsound {

namespace {

// Keys that decide what only OpenAL Soft's own output does.
constexpr std::array kEngineOutputKeys = {
    std::string_view("channels"),
    std::string_view("sample-type"),
    std::string_view("pulse/fix-rate"),
    std::string_view("pulse/spawn-server"),
};

// OpenAL Soft's ranges for the period size and count.
constexpr unsigned kMinPeriodFrames = 64;
constexpr unsigned kMaxPeriodFrames = 8192;
constexpr unsigned kMinPeriods = 2;
constexpr unsigned kMaxPeriods = 16;
constexpr unsigned kMinRate = 8000;

// The whole text must be an unsigned decimal number: a sign, a space, a trailing unit or an
// overflow gives none. "48000" is read, "48000 Hz" is not.
std::optional<unsigned> Number(const std::map<std::string, std::string>& values, const std::string& key)
{
    const auto found = values.find(key);
    if (found == values.end())
        return std::nullopt;
    unsigned number = 0;
    const std::string& text = found->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// True, yes, on or a non-zero number, as OpenAL Soft reads a switch.
bool Switch(const std::string& value)
{
    return strcasecmp(value.c_str(), "true") == 0 || strcasecmp(value.c_str(), "yes") == 0 ||
           strcasecmp(value.c_str(), "on") == 0 || std::atoi(value.c_str()) != 0;
}

std::string_view FirstDriver(std::string_view drivers)
{
    drivers = drivers.substr(0, drivers.find(','));
    while (!drivers.empty() && drivers.front() == ' ')
        drivers.remove_prefix(1);
    while (!drivers.empty() && drivers.back() == ' ')
        drivers.remove_suffix(1);
    return drivers;
}

} // namespace

OutputSettings OutputSettingsFrom(const std::optional<std::vector<std::string>>& configurations,
                                  const char* driversVariable)
{
    OutputSettings settings;
    if (!configurations) {
        settings.ownStream = false;
        return settings;
    }
    std::map<std::string, std::string> values;
    for (const AlSetting& setting : LayerDefaultSettings())
        values[QualifiedKey(setting.section, setting.key)] = std::string(setting.value);
    // A later text replaces an earlier one's value for the same key.
    std::map<std::string, std::string> users;
    for (const std::string& text : *configurations)
        for (auto& [key, value] : ConfigurationValues(text))
            users[key] = value;
    for (const auto& [key, value] : users)
        values[key] = value;

    // An empty variable counts as unset, so the configured driver list applies.
    const std::string drivers = driversVariable && *driversVariable ? driversVariable : values["drivers"];
    // The engine keys are looked up among the user's keys alone, so a layer default for one of
    // them can't take the layer's own stream away.
    settings.ownStream = FirstDriver(drivers) == "pulse" &&
                         std::none_of(kEngineOutputKeys.begin(), kEngineOutputKeys.end(),
                                      [&](std::string_view key) { return users.contains(std::string(key)); });
    if (const auto rate = Number(values, "frequency"); rate && *rate >= kMinRate)
        settings.rate = rate;
    if (const auto frames = Number(values, "period_size"))
        settings.periodFrames = std::clamp(*frames, kMinPeriodFrames, kMaxPeriodFrames);
    if (const auto periods = Number(values, "periods"))
        settings.periods = std::clamp(*periods, kMinPeriods, kMaxPeriods);
    settings.periodsChosen = users.contains("period_size") || users.contains("periods");
    settings.allowMoves = Switch(values["pulse/allow-moves"]);
    // Without the user's key the struct's priority stays. With it, text that is no number gives 0,
    // the normal policy, and 120 becomes 99, the highest SCHED_RR priority on Linux.
    if (users.contains("rt-prio")) {
        const auto priority = Number(values, "rt-prio");
        settings.realTimePriority = priority ? static_cast<int>(std::min(*priority, 99u)) : 0;
    }
    return settings;
}

const OutputSettings& ProcessOutputSettings()
{
    // Built on the first call and kept, so later changes to the environment or the files have no
    // effect.
    static const OutputSettings settings = OutputSettingsFrom(ProcessConfigurations(), std::getenv("ALSOFT_DRIVERS"));
    return settings;
}

} // namespace dsound
