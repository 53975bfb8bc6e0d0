// The resources' 16-colour pixel art as Qt images, for icons, tool-bar
// buttons and dialog icon controls (see resources.h for the palette), and
// an icon's files for the desktop's icon theme.
#pragma once

#include "afx/resources.h"

#include "xdg/themeicons.h"

#include <QImage>
#include <vector>

namespace afx {

QImage PixelArtImage(const PixelArt& art);
std::vector<QImage> IconImages(const IconResource& icon);

// The picture at size x size: the largest image whose size divides it,
// each pixel repeated; else the largest image scaled without smoothing.
// Null when images holds none.
QImage ThemeIconImage(const std::vector<QImage>& images, int size);
// The images drawn as PNG files at each theme size (an empty file where
// none could be drawn); no files for no images.
xdg::ThemeIconFiles ThemeIconFilesOf(const std::vector<QImage>& images);

} // namespace afx
