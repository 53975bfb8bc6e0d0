// The program's icons in the desktop's hicolor icon theme: one PNG per
// theme size, scaled from the pixel art by whole pixels so that it stays
// sharp.
#pragma once

#include "files/safefile.h"

#include <QByteArray>
#include <QImage>

#include <array>
#include <string>
#include <vector>

namespace xdg {

inline constexpr std::array<int, 6> kThemeIconSizes = {16, 32, 48, 64, 128, 256};

// The picture at size x size: the largest image whose size divides it,
// each pixel repeated; else the largest image scaled without smoothing.
// Null when images holds none.
QImage ThemeIconImage(const std::vector<QImage>& images, int size);

QByteArray PngBytes(const QImage& image);

// "<themeDir>/<size>x<size>/<context>/<name>.png" for one size.
std::string ThemeIconPath(const std::string& themeDir, int size, const std::string& context, const std::string& name);

// Brings the icon up to date at every theme size, rewriting only the
// files that differ: Failed when one could not be written.
files::FileWriteStatus InstallThemeIcon(const std::string& themeDir, const std::string& context,
                                        const std::string& name, const std::vector<QImage>& images);

} // namespace xdg
