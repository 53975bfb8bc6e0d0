// OpenAL Soft's settings, and this layer's defaults among them. OpenAL Soft
// reads its settings once, when a process opens its first device, from the
// system's, the user's and the program folder's configuration files and
// last from the file named by ALSOFT_CONF, each later file overriding keys
// of the earlier ones. This layer wants short mixing periods (low latency
// from Play to the speakers) and a stream that mixers may move to another
// output, but only where nobody else decided: its defaults reach OpenAL Soft
// for the keys that no configuration file sets, so every setting the user
// or the system made, and every ALSOFT_* variable, keeps its effect.
//
// The defaults travel in a private file named by ALSOFT_CONF (holding a copy
// of the user's own ALSOFT_CONF file first, when there is one). The
// variable is set as the process starts, before any thread can read the
// environment, and the file is removed once OpenAL Soft has read it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dsound {

struct AlSetting {
    std::string_view section; // "general" for the keys outside any block
    std::string_view key;
    std::string_view value;
};

// The layer's defaults for the default output.
const std::vector<AlSetting>& LayerDefaultSettings();

// Of `defaults`, the ones whose key none of `configurations` (the texts of
// configuration files) sets, read the way OpenAL Soft reads them.
std::vector<AlSetting> SettingsNobodySet(const std::vector<AlSetting>& defaults,
                                         const std::vector<std::string>& configurations);

// A configuration text setting exactly `settings`.
std::string ConfigurationText(const std::vector<AlSetting>& settings);

// The configuration files OpenAL Soft reads before the one ALSOFT_CONF
// names, in its order, for the environment `variable` reads (null for
// unset) and the folder of the running program.
std::vector<std::string> AlConfigurationFiles(const std::function<const char*(const char*)>& variable,
                                              const std::string& programFolder);

// True when a configuration file OpenAL Soft reads chooses its resampler
// (the `resampler` key): then the layer leaves every buffer's resampling to
// the engine.
bool UserChoseResampler();

// Whether `configurations` (the texts of configuration files) set the
// engine's resampler.
bool ConfigurationsSetResampler(const std::vector<std::string>& configurations);

// Tells the layer that OpenAL Soft has read its settings (a device was
// opened): the private file can go.
void AlSettingsRead();

} // namespace dsound
