// The program's icons in the desktop's hicolor icon theme: one PNG per
// theme size and one scalable SVG, all from the same pixel art. A size that
// is a whole multiple of one of the art's sizes repeats each pixel, so it
// stays sharp; a smaller one keeps every other pixel or so, still sharp; a
// larger one in between is what the SVG gives there, each pixel's square
// blended in by the area it covers.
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
// each pixel repeated; else the largest image, scaled down without
// smoothing or scaled up with its pixel squares averaged by area. Null
// when images holds none.
QImage ThemeIconImage(const std::vector<QImage>& images, int size);

QByteArray PngBytes(const QImage& image);

// The image as an SVG of its pixels' squares, one path per colour (a
// transparent pixel draws nothing), on a viewBox of the image's size.
std::string ScalableIconSvg(const QImage& image);

// "<themeDir>/<size>x<size>/<context>/<name>.png" for one size.
std::string ThemeIconPath(const std::string& themeDir, int size, const std::string& context, const std::string& name);
// "<themeDir>/scalable/<context>/<name>.svg".
std::string ScalableThemeIconPath(const std::string& themeDir, const std::string& context, const std::string& name);

// Brings the icon's PNGs up to date at every theme size, rewriting only the
// files that differ: Failed when one could not be written.
files::FileWriteStatus InstallThemeIcon(const std::string& themeDir, const std::string& context,
                                        const std::string& name, const std::vector<QImage>& images);
// Likewise the scalable icon, drawn from the largest square image.
files::FileWriteStatus InstallScalableThemeIcon(const std::string& themeDir, const std::string& context,
                                                const std::string& name, const std::vector<QImage>& images);

} // namespace xdg
