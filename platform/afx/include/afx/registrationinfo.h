// The facts of a document type's desktop registration, taken from the
// program's resources: its document strings, MIME types, icons, version
// record and desktop texts. Shared by the start-up registration and the
// tool that makes the installed desktop files.
#pragma once

#include "wintypes/wintypes.h"
#include "xdg/shellregistration.h"

#include <string>

namespace afx {

// For the document template docTemplateId, with the application's icon
// appIconId (0 for none), the application's name and the program's path.
xdg::ShellFileTypeInfo ShellFileTypeInfoFromResources(UINT docTemplateId, UINT appIconId, const std::string& appName,
                                                      const std::string& programPath);

// The desktop id the framework uses for an application ("Corvale" gives
// "corvale").
std::string DesktopIdFor(const std::string& appName);

} // namespace afx
