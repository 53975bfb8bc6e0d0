// The properties a PulseAudio (or PipeWire's PulseAudio) server shows for
// the program's sound stream, given through libpulse's environment, which
// OpenAL Soft's PulseAudio backend reads when it connects: PULSE_PROP for
// keys the client adds, PULSE_PROP_OVERRIDE for keys that replace the
// client's own (OpenAL Soft names the client after the program's file).
// Keys the user set, in either variable or as PULSE_PROP_<key> /
// PULSE_PROP_OVERRIDE_<key>, are the user's: ours are left out.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dsound {

struct PulseProperty {
    std::string key;
    std::string value;
    // Replaces the client's own value (PULSE_PROP_OVERRIDE) instead of
    // adding a missing one (PULSE_PROP).
    bool override = false;
};

// The keys set in a property list as libpulse writes it: key=value pairs
// separated by blanks, values bare or in single or double quotes. Parsing
// stops at the first malformed pair.
std::vector<std::string> PropertyListKeys(std::string_view text);

// A property value in quotes, for a property list.
std::string QuotedPropertyValue(std::string_view value);

struct PulseEnvironment {
    std::string prop;
    std::string propOverride;
};

// The variables' new values: `ours` whose keys `userKeys` lack, in front
// of the user's own text.
PulseEnvironment ComposePulseEnvironment(const std::vector<PulseProperty>& ours,
                                         const std::vector<std::string>& userKeys, std::string_view userProp,
                                         std::string_view userOverride);

// Sets the variables in this process for `ours`, and keeps the media keys
// of `ours` the user did not set for the layer's own stream. Call before
// any thread starts: it changes the environment.
void ApplyPulseProperties(const std::vector<PulseProperty>& ours);

// Of the media keys `ours` holds (the stream's, such as media.role), those
// `userKeys` lack. A server gives a stream the client's value only for the
// keys the stream lacks, so the user's own client-wide values win by being
// left out.
std::vector<std::pair<std::string, std::string>> StreamsOwnProperties(const std::vector<PulseProperty>& ours,
                                                                      const std::vector<std::string>& userKeys);

// What the layer's own stream carries itself, as ApplyPulseProperties kept
// it.
const std::vector<std::pair<std::string, std::string>>& AppliedStreamProperties();

} // namespace dsound
