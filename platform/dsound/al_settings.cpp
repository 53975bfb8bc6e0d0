#include "al_settings.h"

#include "al_settings_file.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>

#include <climits>
#include <unistd.h>

namespace dsound {

namespace {

constexpr std::string_view kGeneral = "general";
constexpr const char* kConfigVariable = "ALSOFT_CONF";
// Opens the defaults in a file of this layer. A child process inherits
// ALSOFT_CONF naming that file while it lasts: it takes only what stands
// before the line for the user's own, and adds defaults of its own.
constexpr std::string_view kDefaultsMark = "# Defaults for the keys no other file sets\n";

// Every key a configuration text sets, whatever its value: a line the user
// wrote, even an empty one, is the user's decision.
void CollectKeys(const std::string& text, std::set<std::string>& keys)
{
    for (const auto& [key, value] : ConfigurationValues(text))
        keys.insert(key);
}

std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0)
        return {};
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/'));
}

const char* Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The named file's text without the defaults a parent process of this
// program added to it.
std::string NamedFilesOwnText(const std::optional<ConfigurationFile>& named)
{
    std::string text = named ? named->text : std::string();
    if (const auto mark = text.find(kDefaultsMark); mark != std::string::npos)
        text.erase(mark);
    return text;
}

// The texts of the files OpenAL Soft reads, in its order; none when a file
// too large to read may set any key.
std::optional<std::vector<std::string>> KnownConfigurations(const std::vector<ConfigurationFile>& earlier,
                                                            const std::optional<ConfigurationFile>& named)
{
    std::vector<std::string> texts;
    for (const ConfigurationFile& file : earlier) {
        if (file.state == ConfigurationFile::State::TooLarge)
            return std::nullopt;
        texts.push_back(file.text);
    }
    if (named && named->state == ConfigurationFile::State::TooLarge)
        return std::nullopt;
    texts.push_back(NamedFilesOwnText(named));
    return texts;
}

// Whether the user's files choose the resampler; a file too large to read
// may.
bool ResamplerChosenIn(const std::vector<ConfigurationFile>& earlier, const std::optional<ConfigurationFile>& named)
{
    const std::optional<std::vector<std::string>> known = KnownConfigurations(earlier, named);
    return !known || ConfigurationsSetResampler(*known);
}

// Hands the layer's defaults that nobody set to OpenAL Soft through a
// private file in the user's runtime folder, named by ALSOFT_CONF. Made as
// the process starts, while it runs one thread only.
class HandedSettings {
public:
    HandedSettings()
    {
        std::vector<ConfigurationFile> earlier;
        for (const std::string& file : AlConfigurationFiles(Variable, ProgramFolder()))
            earlier.push_back(ReadConfigurationFile(file));
        std::optional<ConfigurationFile> named;
        if (const char* userFile = Variable(kConfigVariable))
            named = ReadConfigurationFile(userFile);
        m_bResamplerChosen = ResamplerChosenIn(earlier, named);
        m_configurations = KnownConfigurations(earlier, named);

        const std::optional<std::string> text = HandedConfiguration(LayerDefaultSettings(), earlier, named);
        if (!text)
            return;
        const char* folder = Variable("XDG_RUNTIME_DIR");
        if (!folder)
            folder = Variable("TMPDIR");
        m_file = HandedSettingsFile::Write(folder ? folder : "/tmp", *text);
        if (m_file && setenv(kConfigVariable, m_file->Path().c_str(), 1) != 0)
            m_file.reset();
    }

    void Remove() { m_file.reset(); }

    bool ResamplerChosen() const { return m_bResamplerChosen; }
    const std::optional<std::vector<std::string>>& Configurations() const { return m_configurations; }

private:
    std::unique_ptr<HandedSettingsFile> m_file;
    bool m_bResamplerChosen = false;
    std::optional<std::vector<std::string>> m_configurations;
};

HandedSettings g_handedSettings;

} // namespace

const std::vector<AlSetting>& LayerDefaultSettings()
{
    // - period_size 256, periods 4: 256-frame updates with four queued,
    //   about 12 ms from Play to the sound server instead of 40 ms with
    //   OpenAL Soft's own 1024-frame periods, with room for a loaded machine;
    // - drivers "pulse,": the sound server first, then every other backend
    //   (ALSA where there is no server), probing no JACK server before it;
    // - pulse allow-moves: mixers may route the stream to another output.
    // No rt-prio for OpenAL Soft's own output: its real-time mixing thread
    // (SCHED_RR) waits on libpulse's normal one, and gave more dropouts on
    // a fully loaded machine, not fewer (docs/performance.md). The layer's
    // own stream, one thread, asks for it itself (output_settings.h).
    // The engine's resampler stays its own (linear) unless the user chose
    // one: the layer upsamples low-rate buffers itself (rate_conversion.h).
    static const std::vector<AlSetting> defaults = {
        {kGeneral, "period_size", "256"},
        {kGeneral, "periods", "4"},
        {kGeneral, "drivers", "pulse,"},
        {"pulse", "allow-moves", "true"},
    };
    return defaults;
}

std::vector<AlSetting> SettingsNobodySet(const std::vector<AlSetting>& defaults,
                                         const std::vector<std::string>& configurations)
{
    std::set<std::string> keys;
    for (const std::string& text : configurations)
        CollectKeys(text, keys);
    std::vector<AlSetting> missing;
    for (const AlSetting& setting : defaults)
        if (!keys.contains(QualifiedKey(setting.section, setting.key)))
            missing.push_back(setting);
    return missing;
}

std::optional<std::string> HandedConfiguration(const std::vector<AlSetting>& defaults,
                                               const std::vector<ConfigurationFile>& earlier,
                                               const std::optional<ConfigurationFile>& named)
{
    if (named && named->state == ConfigurationFile::State::TooLarge)
        return std::nullopt;
    const std::optional<std::vector<std::string>> known = KnownConfigurations(earlier, named);
    const std::vector<AlSetting> missing = known ? SettingsNobodySet(defaults, *known) : std::vector<AlSetting>();
    if (missing.empty() && (!named || named->state == ConfigurationFile::State::Read))
        return std::nullopt;
    std::string text = NamedFilesOwnText(named);
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    text.append(kDefaultsMark).append(ConfigurationText(missing));
    return text;
}

bool ConfigurationsSetResampler(const std::vector<std::string>& configurations)
{
    static constexpr AlSetting kResampler = {kGeneral, "resampler", ""};
    return SettingsNobodySet({kResampler}, configurations).empty();
}

bool UserChoseResampler()
{
    return g_handedSettings.ResamplerChosen();
}

std::string ConfigurationText(const std::vector<AlSetting>& settings)
{
    std::string text;
    std::string_view section;
    for (const AlSetting& setting : settings) {
        if (text.empty() || setting.section != section) {
            section = setting.section;
            text.append("[").append(section).append("]\n");
        }
        text.append(setting.key).append(" = ").append(setting.value).append("\n");
    }
    return text;
}

std::vector<std::string> AlConfigurationFiles(const std::function<const char*(const char*)>& variable,
                                              const std::string& programFolder)
{
    std::vector<std::string> files = {"/etc/openal/alsoft.conf"};
    // The first of the XDG folders matters most, so it is read last.
    const char* dirs = variable("XDG_CONFIG_DIRS");
    std::vector<std::string> xdgFiles;
    std::istringstream folders(dirs ? dirs : "/etc/xdg");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty())
            xdgFiles.insert(xdgFiles.begin(), folder + "/alsoft.conf");
    files.insert(files.end(), xdgFiles.begin(), xdgFiles.end());
    const char* home = variable("HOME");
    if (home)
        files.push_back(std::string(home) + "/.alsoftrc");
    if (const char* configHome = variable("XDG_CONFIG_HOME"))
        files.push_back(std::string(configHome) + "/alsoft.conf");
    else if (home)
        files.push_back(std::string(home) + "/.config/alsoft.conf");
    if (!programFolder.empty())
        files.push_back(programFolder + "/alsoft.conf");
    return files;
}

const std::optional<std::vector<std::string>>& ProcessConfigurations()
{
    return g_handedSettings.Configurations();
}

void AlSettingsRead()
{
    g_handedSettings.Remove();
}

} // namespace dsound
