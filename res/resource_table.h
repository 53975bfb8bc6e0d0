// The program's resources as one table for the framework: strings, menus,
// accelerators, tool bar, dialogs, icons, bitmap and version record. Each
// kind is defined in a file of its own.
#pragma once

#include "afx/resources.h"

namespace res {

const afx::ResourceTable& CorvaleResources();

std::map<UINT, std::string> Strings();
std::map<UINT, afx::MenuResource> Menus();
std::map<UINT, std::vector<afx::Accelerator>> Accelerators();
std::map<UINT, afx::ToolBarResource> ToolBars();
std::map<UINT, afx::PixelArt> Bitmaps();
std::map<UINT, afx::IconResource> Icons();
std::map<UINT, afx::DialogTemplate> Dialogs();
afx::VersionResource Version();
afx::DesktopResource Desktop();

} // namespace res
