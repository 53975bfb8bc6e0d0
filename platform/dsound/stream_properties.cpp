/*
 * Merges the program's stream properties into the PulseAudio environment variables without
 * displacing what the user set there. ApplyPulseProperties gathers the user's keys from both list
 * variables and from the single-key ones, composes new list texts from the remaining properties,
 * and writes them back with setenv. The media keys that survive are also kept in one process-wide
 * list, which AppliedStreamProperties returns. DirectSoundSetStreamProperties is the entry point
 * that turns the program's structure into such properties.
 */
#include "stream_properties.h"

#include "dsound/dsound.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

// Walked directly because getenv needs the full name, while a single-key variable carries an
// unknown key in its name.
extern char** environ;

namespace dsound {

namespace {

constexpr std::string_view kProp = "PULSE_PROP";
constexpr std::string_view kOverride = "PULSE_PROP_OVERRIDE";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsKeyChar(char c)
{
    // The cast matters: isalnum is undefined for the negative values a plain char can hold.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

// An unset variable and an empty one both give an empty view. The view points into the environment
// itself, so it must be copied before setenv changes that variable.
std::string_view Variable(std::string_view name)
{
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::string_view(value) : std::string_view();
}

// Keys named by single-key variables: PULSE_PROP_<key>=value and
// PULSE_PROP_OVERRIDE_<key>=value.
std::vector<std::string> SingleKeyVariables()
{
    std::vector<std::string> keys;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view variable(*entry);
        const std::size_t equals = variable.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string_view name = variable.substr(0, equals);
        // The longer prefix goes first because PULSE_PROP_OVERRIDE_media.role begins with both.
        // Tried the other way round, it would give the key OVERRIDE_media.role.
        for (const std::string_view prefix : {std::string(kOverride) + "_", std::string(kProp) + "_"})
            if (name.starts_with(prefix)) {
                name.remove_prefix(prefix.size());
                // PULSE_PROP_OVERRIDE itself matches the shorter prefix and leaves OVERRIDE, which
                // is the list variable and not a key.
                if (!name.empty() && name != "OVERRIDE")
                    keys.emplace_back(name);
                break;
            }
    }
    return keys;
}

// The one list behind ApplyPulseProperties, which replaces it whole, and AppliedStreamProperties,
// which reads it.
std::vector<std::pair<std::string, std::string>>& StreamProperties()
{
    static std::vector<std::pair<std::string, std::string>> properties;
    return properties;
}

} // namespace

std::vector<std::string> PropertyListKeys(std::string_view text)
{
    std::vector<std::string> keys;
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        const std::size_t keyStart = at;
        while (at < text.size() && IsKeyChar(text[at]))
            ++at;
        // The end of the text also leaves here, as an empty key. A word with no equals sign
        // directly after it ends the parse, with the keys found so far kept.
        if (at == keyStart || at >= text.size() || text[at] != '=')
            return keys;
        keys.emplace_back(text.substr(keyStart, at - keyStart));
        ++at;
        if (at < text.size() && (text[at] == '\'' || text[at] == '"')) {
            const std::size_t close = text.find(text[at], at + 1);
            // The key was added before its value was scanned, so a value whose quote never closes
            // still counts as set by the user.
            if (close == std::string_view::npos)
                return keys;
            at = close + 1;
        } else {
            // A bare value may be empty: "a= b=1" gives the keys a and b.
            while (at < text.size() && !IsBlank(text[at]))
                ++at;
        }
    }
}

// Single quotes are used unless the value contains one, then double quotes. Characters equal to
// the chosen quote are dropped, since they would end the value early: 5" Bob's becomes "5 Bob's".
std::string QuotedPropertyValue(std::string_view value)
{
    const char quote = value.find('\'') == std::string_view::npos ? '\'' : '"';
    std::string quoted(1, quote);
    for (const char c : value)
        if (c != quote)
            quoted += c;
    quoted += quote;
    return quoted;
}

PulseEnvironment ComposePulseEnvironment(const std::vector<PulseProperty>& ours,
                                         const std::vector<std::string>& userKeys, std::string_view userProp,
                                         std::string_view userOverride)
{
    PulseEnvironment environment;
    for (const PulseProperty& property : ours) {
        // A key the user set in either variable is skipped for both, whichever one ours would have
        // gone to.
        if (std::find(userKeys.begin(), userKeys.end(), property.key) != userKeys.end())
            continue;
        std::string& list = property.override ? environment.propOverride : environment.prop;
        // The trailing space separates this pair from the next one or from the user's text
        // appended below, as in media.role='music' followed by a space.
        list += property.key + "=" + QuotedPropertyValue(property.value) + " ";
    }
    environment.prop += userProp;
    environment.propOverride += userOverride;
    return environment;
}

// Selects by the "media." prefix, so of application.name and media.role only the latter can be
// returned.
std::vector<std::pair<std::string, std::string>> StreamsOwnProperties(const std::vector<PulseProperty>& ours,
                                                                      const std::vector<std::string>& userKeys)
{
    std::vector<std::pair<std::string, std::string>> properties;
    for (const PulseProperty& property : ours)
        if (property.key.starts_with("media.") &&
            std::find(userKeys.begin(), userKeys.end(), property.key) == userKeys.end())
            properties.emplace_back(property.key, property.value);
    return properties;
}

const std::vector<std::pair<std::string, std::string>>& AppliedStreamProperties()
{
    return StreamProperties();
}

void ApplyPulseProperties(const std::vector<PulseProperty>& ours)
{
    // Copied out before anything is set, because setenv may invalidate the text getenv returned. A
    // later call would read back what an earlier one wrote and count those keys as the user's.
    const std::string userProp(Variable(kProp));
    const std::string userOverride(Variable(kOverride));
    std::vector<std::string> userKeys = PropertyListKeys(userProp);
    for (std::string& key : PropertyListKeys(userOverride))
        userKeys.push_back(std::move(key));
    for (std::string& key : SingleKeyVariables())
        userKeys.push_back(std::move(key));
    const PulseEnvironment environment = ComposePulseEnvironment(ours, userKeys, userProp, userOverride);
    StreamProperties() = StreamsOwnProperties(ours, userKeys);
    // Overwriting loses nothing, as the composed text ends with the user's own. When there is
    // nothing to say, the variable is not created.
    if (!environment.prop.empty())
        setenv(std::string(kProp).c_str(), environment.prop.c_str(), 1);
    if (!environment.propOverride.empty())
        setenv(std::string(kOverride).c_str(), environment.propOverride.c_str(), 1);
}

} // namespace dsound

void DirectSoundSetStreamProperties(const DSSTREAMPROPERTIES& properties)
{
    // A null field adds no property, which leaves that key to the client or the user.
    std::vector<dsound::PulseProperty> ours;
    if (properties.lpszApplicationName)
        ours.push_back({"application.name", properties.lpszApplicationName, true});
    if (properties.lpszIconName)
        ours.push_back({"application.icon_name", properties.lpszIconName, false});
    if (properties.lpszMediaRole)
        ours.push_back({"media.role", properties.lpszMediaRole, false});
    dsound::ApplyPulseProperties(ours);
}
