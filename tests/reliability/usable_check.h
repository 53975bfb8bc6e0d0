// Whether the running program still does its job: a fresh tone opens as a
// document, plays from its form's Play button and is heard at its pitch.
#pragma once

#include "testkit/sound/offline_device.h"

#include <filesystem>
#include <string>

namespace reliability {

constexpr double kCheckToneHz = 440;

// Empty when the tone at `tone` (written by WriteTone at kCheckToneHz)
// opened, played and was heard through `device`; otherwise what failed.
// Closes the tone's document again.
std::string CheckStillUsable(const testkit::OfflineDevice& device, const std::filesystem::path& tone);

} // namespace reliability
