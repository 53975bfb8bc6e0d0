// Bytes as OpenAL Soft configuration files, split at the first NUL byte into
// a file read before ALSOFT_CONF and the file ALSOFT_CONF names. Reading
// takes any bytes without fault; the file handed to OpenAL Soft keeps the
// named file's text as it was, and adds exactly the defaults neither file
// sets, so that afterwards every default is set.
#include "tests/fuzz/fuzz_target.h"

#include "platform/dsound/al_settings.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using dsound::AlSetting;
using dsound::ConfigurationFile;

constexpr std::string_view kMark = "# Defaults for the keys no other file sets\n";

std::vector<std::string> Keys(const std::vector<AlSetting>& settings)
{
    std::vector<std::string> keys;
    for (const AlSetting& setting : settings)
        keys.push_back(std::string(setting.section) + "/" + std::string(setting.key));
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    const ConfigurationFile earlier{ConfigurationFile::State::Read, bytes.substr(0, split)};
    const ConfigurationFile named{ConfigurationFile::State::Read,
                                  split == std::string::npos ? std::string() : bytes.substr(split + 1)};
    const std::vector<AlSetting>& defaults = dsound::LayerDefaultSettings();

    const std::string own = named.text.substr(0, named.text.find(kMark));
    const std::vector<AlSetting> missing = dsound::SettingsNobodySet(defaults, {earlier.text, own});
    const std::optional<std::string> handed = dsound::HandedConfiguration(defaults, {earlier}, named);
    fuzz::Require(handed.has_value() == !missing.empty(), "a file is handed on exactly when some default is nobody's");
    if (!handed)
        return 0;

    fuzz::Require(handed->compare(0, own.size(), own) == 0, "the named file's own text comes first, as it was");
    const std::size_t mark = handed->find(kMark, own.size());
    fuzz::Require(mark != std::string::npos, "the defaults follow their mark");
    const std::string added = handed->substr(mark + kMark.size());
    const std::vector<std::string> missingKeys = Keys(missing);
    std::vector<AlSetting> setElsewhere;
    for (const AlSetting& setting : defaults)
        if (std::ranges::count(missingKeys, Keys({setting}).front()) == 0)
            setElsewhere.push_back(setting);
    fuzz::Require(Keys(dsound::SettingsNobodySet(defaults, {added})) == Keys(setElsewhere),
                  "exactly the defaults nobody set are added");
    fuzz::Require(dsound::SettingsNobodySet(defaults, {earlier.text, *handed}).empty(),
                  "after the handed file, every default is set");
    return 0;
}
