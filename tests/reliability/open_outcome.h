// Whether opening a file ended the way its kind says it must.
#pragma once

#include "tests/reliability/sample_files.h"

#include <string>
#include <vector>

class CCorvaleDoc;

namespace reliability {

// Empty when it did; otherwise what went differently.
std::string CheckOpenOutcome(Outcome expected, const CCorvaleDoc* document, const std::vector<std::string>& messages);

} // namespace reliability
