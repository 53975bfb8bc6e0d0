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
// Configuration files are read as every other file the program reads
// (al_config_file.h): whatever cannot be read is skipped, as OpenAL Soft
// skips it.
#pragma once

#include "al_config_file.h"

#include <functional>
#include <optional>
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

// The text of the private file ALSOFT_CONF is to name, given the files
// OpenAL Soft reads before it (`earlier`) and the one ALSOFT_CONF names
// (`named`, none when it is unset): the named file's own text, then the
// defaults nobody set. None where ALSOFT_CONF is best left as it is: every
// default is set already and the named file, if any, is readable; or a file
// too large to read holds keys nobody can tell, and the user's files win.
// A named file that cannot be read is always replaced, so that OpenAL Soft
// never opens a pipe or a device itself.
std::optional<std::string> HandedConfiguration(const std::vector<AlSetting>& defaults,
                                               const std::vector<ConfigurationFile>& earlier,
                                               const std::optional<ConfigurationFile>& named);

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

// The texts of the configuration files OpenAL Soft reads for this process,
// in its order, the user's own ALSOFT_CONF file last; none when a file too
// large to read may set any key.
const std::optional<std::vector<std::string>>& ProcessConfigurations();

// Tells the layer that OpenAL Soft has read its settings (a device was
// opened): the private file can go.
void AlSettingsRead();

} // namespace dsound
