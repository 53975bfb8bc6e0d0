/*
 * Turns pixel-art images into icon files, raster and vector. ThemeIconFilesOf drives it: for each
 * theme size ThemeIconImage picks a source image and a way of scaling, and PngFile encodes the
 * result in memory; the largest square image then goes to ScalableIconSvg. AreaScaled handles
 * enlargements that are no whole multiple, with weights from AxisCoverage. The functions share no
 * state, and failure travels as a null image or an empty string.
 */
#include "themeiconart.h"

#include <QBuffer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// The source pixels one target pixel covers along one axis, each with the
// share of the target pixel it covers.
struct Coverage {
    int source;
    double share;
};

// Works in source units, of which each target pixel spans from / to. Going from 2 to 3 the step is
// 0.667, so target 1 spans 0.667 to 1.333 and takes a share of 0.5 from each source pixel. The
// shares of one target add up to 1, rounding aside. Both sizes must be above zero.
std::vector<std::vector<Coverage>> AxisCoverage(int from, int to)
{
    std::vector<std::vector<Coverage>> axis(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int target = 0; target < to; ++target) {
        const double start = target * step;
        const double end = start + step;
        for (int source = static_cast<int>(start); source < from && source < end; ++source) {
            const double overlap = std::min<double>(end, source + 1) - std::max<double>(start, source);
            if (overlap > 0)
                axis[static_cast<std::size_t>(target)].push_back({source, overlap / step});
        }
    }
    return axis;
}

// Each target pixel the area-weighted mean of the source pixels under it,
// in premultiplied colour: what an antialiasing renderer paints for the
// source's pixel squares drawn at the target's size.
QImage AreaScaled(const QImage& image, int size)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto columns = AxisCoverage(source.width(), size);
    const auto rows = AxisCoverage(source.height(), size);
    QImage scaled(size, size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::array<double, 4> sum{};
            for (const Coverage& row : rows[static_cast<std::size_t>(y)])
                for (const Coverage& column : columns[static_cast<std::size_t>(x)]) {
                    // pixel() returns the stored premultiplied values here, so a transparent pixel
                    // adds nothing to the colour sums. Opaque red and transparency in equal parts
                    // give alpha 128 and red 128, which converts back to full red at half opacity.
                    const QRgb pixel = source.pixel(column.source, row.source);
                    const double weight = row.share * column.share;
                    sum[0] += weight * qAlpha(pixel);
                    sum[1] += weight * qRed(pixel);
                    sum[2] += weight * qGreen(pixel);
                    sum[3] += weight * qBlue(pixel);
                }
            const auto channel = [&](int index) { return std::clamp(static_cast<int>(sum[index] + 0.5), 0, 255); };
            const int alpha = channel(0);
            // A premultiplied channel may not exceed its alpha; the cap keeps that rule whatever
            // the separate rounding did.
            scaled.setPixel(
                x, y,
                qRgba(std::min(channel(1), alpha), std::min(channel(2), alpha), std::min(channel(3), alpha), alpha));
        }
    }
    return scaled.convertToFormat(QImage::Format_ARGB32);
}

std::string SvgColour(QRgb pixel)
{
    // Seven characters and the terminating zero fill the array exactly. Alpha is left out;
    // ScalableIconSvg writes it as fill-opacity.
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", qRed(pixel), qGreen(pixel), qBlue(pixel));
    return text.data();
}

// The image as a PNG file; empty when it cannot be written.
std::string PngFile(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    // The length is passed because PNG data contains zero bytes, where a plain C string would end.
    return {png.constData(), static_cast<std::size_t>(png.size())};
}

} // namespace

QImage afx::ThemeIconImage(const std::vector<QImage>& images, int size)
{
    const QImage* divisor = nullptr;
    const QImage* largest = nullptr;
    for (const QImage& image : images) {
        if (image.isNull() || image.width() != image.height())
            continue;
        // The width is above zero here, as null images were skipped. With art of 16 and 32, size
        // 48 takes 16 (each pixel three by three) and size 64 takes 32. Of equal widths the
        // earlier image stays.
        if (size % image.width() == 0 && (!divisor || image.width() > divisor->width()))
            divisor = &image;
        if (!largest || image.width() > largest->width())
            largest = &image;
    }
    if (divisor && divisor->width() == size)
        return *divisor;
    // The fast transformation copies single source pixels and mixes none. Art of 32 asked for 24
    // has no divisor and comes here as the largest.
    if (divisor || (largest && largest->width() > size))
        return (divisor ? divisor : largest)->scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return largest ? AreaScaled(*largest, size) : QImage();
}

std::string afx::ScalableIconSvg(const QImage& image)
{
    // Each colour's path is one row run after another ("M x y h w v 1 h -w
    // z"), in the order the colours first appear; within one path shared
    // edges leave no seam.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    // The map sorts by colour value, so this list is what keeps the order of first appearance.
    std::vector<QRgb> colours;
    std::map<QRgb, std::string> paths;
    for (int y = 0; y < pixels.height(); ++y) {
        // x jumps from run to run: three equal pixels from x 2 in row 5 become M2 5h3v1h-3z.
        for (int x = 0; x < pixels.width();) {
            const QRgb pixel = pixels.pixel(x, y);
            int end = x + 1;
            while (end < pixels.width() && pixels.pixel(end, y) == pixel)
                ++end;
            if (qAlpha(pixel) != 0) {
                // Tested before paths[pixel] below, which creates the entry.
                if (!paths.contains(pixel))
                    colours.push_back(pixel);
                const std::string run = std::to_string(end - x);
                std::string& path = paths[pixel];
                path.append("M").append(std::to_string(x)).append(" ").append(std::to_string(y));
                path.append("h").append(run).append("v1h-").append(run).append("z");
            }
            x = end;
        }
    }
    const std::string width = std::to_string(pixels.width());
    const std::string height = std::to_string(pixels.height());
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\"";
    svg.append(" width=\"").append(width).append("\" height=\"").append(height);
    svg.append("\" viewBox=\"0 0 ").append(width).append(" ").append(height).append("\">\n");
    for (const QRgb colour : colours) {
        svg += "<path fill=\"" + SvgColour(colour) + "\"";
        if (qAlpha(colour) != 255)
            svg += " fill-opacity=\"" + std::to_string(qAlpha(colour) / 255.0) + "\"";
        svg += " d=\"" + paths[colour] + "\"/>\n";
    }
    return svg + "</svg>\n";
}

xdg::ThemeIconFiles afx::ThemeIconFilesOf(const std::vector<QImage>& images)
{
    xdg::ThemeIconFiles files;
    if (images.empty())
        return files;
    // One entry per theme size, in the order of kThemeIconSizes. A null picture fails to save and
    // still adds an empty string, so the positions keep matching.
    for (const int size : xdg::kThemeIconSizes)
        files.png.push_back(PngFile(ThemeIconImage(images, size)));
    const QImage* largest = nullptr;
    for (const QImage& image : images)
        if (!image.isNull() && image.width() == image.height() && (!largest || image.width() > largest->width()))
            largest = &image;
    if (largest)
        files.svg = ScalableIconSvg(*largest);
    return files;
}
