// The resources' 16-colour pixel art as Qt images, for icons, tool-bar
// buttons and dialog icon controls (see resources.h for the palette).
#pragma once

#include "afx/resources.h"

#include <QImage>
#include <vector>

namespace afx {

QImage PixelArtImage(const PixelArt& art);
std::vector<QImage> IconImages(const IconResource& icon);

} // namespace afx
