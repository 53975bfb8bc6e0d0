// The program's icons in the desktop's hicolor icon theme: one PNG file per
// theme size, made by whoever draws the icon (the framework scales its
// pixel art by whole pixels so that it stays sharp) and written here.
#pragma once

#include "files/safefile.h"

#include <array>
#include <string>
#include <vector>

namespace xdg {

inline constexpr std::array<int, 6> kThemeIconSizes = {16, 32, 48, 64, 128, 256};

// An icon as the theme gets it: its PNG file's bytes at each of
// kThemeIconSizes, in that order; empty for no icon. An empty file stands
// for a size that could not be drawn.
using ThemeIconFiles = std::vector<std::string>;

// "<themeDir>/<size>x<size>/<context>/<name>.png" for one size.
std::string ThemeIconPath(const std::string& themeDir, int size, const std::string& context, const std::string& name);

// Brings the icon up to date at every theme size, rewriting only the
// files that differ: Failed when one could not be written or was not
// drawn.
files::FileWriteStatus InstallThemeIcon(const std::string& themeDir, const std::string& context,
                                        const std::string& name, const ThemeIconFiles& icon);

} // namespace xdg
