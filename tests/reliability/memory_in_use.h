// How much memory the process holds, for telling a leak from a plateau.
// Normally the resident set; under AddressSanitizer (whose quarantine keeps
// freed memory resident on purpose) the bytes its allocator has handed out
// and not had back.
#pragma once

#include <cstddef>
#include <string>

namespace reliability {

std::size_t MemoryInUse();
// What MemoryInUse measures, for messages.
std::string MemoryMeasureName();
// False under AddressSanitizer, whose shadow memory grows with every byte
// allocated, touched or not: resident sizes then measure the sanitizer.
bool ResidentSizeIsTheProgramsOwn();

} // namespace reliability
