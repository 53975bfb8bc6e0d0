// The program's icons in the desktop's hicolor icon theme: one PNG file per
// theme size and one scalable SVG, made by whoever draws the icon (the
// framework draws its pixel art: see afx's pixelart.h) and written here.
#pragma once

#include "files/safefile.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace xdg {

inline constexpr std::array<int, 6> kThemeIconSizes = {16, 32, 48, 64, 128, 256};

// An icon as the theme gets it: its PNG file's bytes at each of
// kThemeIconSizes, in that order, and its scalable SVG; no files for no
// icon. An empty file stands for one that could not be drawn.
struct ThemeIconFiles {
    std::vector<std::string> png;
    std::string svg;
};
// An icon as whoever installs it asks for it: drawn only then; null for no
// icon.
using ThemeIconDrawing = std::function<ThemeIconFiles()>;

// "<themeDir>/<size>x<size>/<context>/<name>.png" for one size.
std::string ThemeIconPath(const std::string& themeDir, int size, const std::string& context, const std::string& name);
// "<themeDir>/scalable/<context>/<name>.svg".
std::string ScalableThemeIconPath(const std::string& themeDir, const std::string& context, const std::string& name);

// Brings the icon's PNGs up to date at every theme size, rewriting only the
// files that differ: Failed when one could not be written or was not drawn.
files::FileWriteStatus InstallThemeIcon(const std::string& themeDir, const std::string& context,
                                        const std::string& name, const ThemeIconFiles& icon);
// Likewise the scalable icon.
files::FileWriteStatus InstallScalableThemeIcon(const std::string& themeDir, const std::string& context,
                                                const std::string& name, const ThemeIconFiles& icon);

} // namespace xdg
