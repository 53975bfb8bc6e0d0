/*
 * Draws each row's characters as pixels: a hex digit's position in the digit string is its palette
 * index, and other characters leave the pixel transparent.
 */
#include "pixelart.h"

#include <array>
#include <cctype>
#include <string_view>

namespace {

// The standard 16-colour palette the pixel art indexes.
constexpr std::array<QRgb, 16> kPalette = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

} // namespace

QImage afx::PixelArtImage(const PixelArt& art)
{
    if (art.width <= 0 || art.height <= 0)
        return {};
    QImage image(art.width, art.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Rows or characters beyond the stated size are ignored, and missing ones stay transparent.
    for (int y = 0; y < art.height && y < static_cast<int>(art.rows.size()); ++y) {
        const std::string& row = art.rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < art.width && x < static_cast<int>(row.size()); ++x) {
            const auto c = static_cast<unsigned char>(row[static_cast<std::size_t>(x)]);
            // Either case works: 'C' becomes 'c', found at 12, which gives opaque blue
            // (0xFF0000FF).
            const std::size_t index = std::string_view("0123456789abcdef").find(static_cast<char>(std::tolower(c)));
            if (index != std::string_view::npos)
                image.setPixel(x, y, kPalette[index]);
        }
    }
    return image;
}

std::vector<QImage> afx::IconImages(const IconResource& icon)
{
    std::vector<QImage> images;
    // An art with no area adds a null image, so positions match icon.images.
    for (const PixelArt& art : icon.images)
        images.push_back(PixelArtImage(art));
    return images;
}
