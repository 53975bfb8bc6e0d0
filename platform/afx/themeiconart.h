// The program's icons drawn for the desktop's icon theme from the same pixel
// art: one PNG per theme size and one scalable SVG. A size that is a whole
// multiple of one of the art's sizes repeats each pixel, so it stays sharp;
// a smaller one keeps every other pixel or so, still sharp; a larger one in
// between is what the SVG gives there, each pixel's square blended in by the
// area it covers.
#pragma once

#include "xdg/themeicons.h"

#include <QImage>

#include <string>
#include <vector>

namespace afx {

// The picture at size x size: the largest image whose size divides it,
// each pixel repeated; else the largest image, scaled down without
// smoothing or scaled up with its pixel squares averaged by area. Null
// when images holds none.
QImage ThemeIconImage(const std::vector<QImage>& images, int size);

// The image as an SVG of its pixels' squares, one path per colour (a
// transparent pixel draws nothing), on a viewBox of the image's size.
std::string ScalableIconSvg(const QImage& image);

// The images drawn as the theme's files: a PNG at each theme size (an
// empty file where none could be drawn) and the SVG of the largest square
// image (empty when there is none); no files for no images.
xdg::ThemeIconFiles ThemeIconFilesOf(const std::vector<QImage>& images);

} // namespace afx
