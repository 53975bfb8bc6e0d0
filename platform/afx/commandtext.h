// The texts of a command's string resource: the status-bar prompt before
// "\n" and the tool tip after it ("Open an existing document\nOpen").
#pragma once

#include "wintypes/wintypes.h"

#include <string>

namespace afx {

std::string LoadPrompt(UINT nID);
std::string LoadToolTip(UINT nID);

} // namespace afx
