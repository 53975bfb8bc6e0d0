// What every fuzz target here shares: the libFuzzer entry point, which the
// replay tests call as well, and the check that turns a broken promise into
// a crash the fuzzer keeps as a finding.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// Reports `what` and aborts when `condition` does not hold.
void Require(bool condition, const char* what);

} // namespace fuzz
