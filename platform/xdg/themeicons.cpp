#include "xdg/themeicons.h"

#include <QBuffer>

QImage xdg::ThemeIconImage(const std::vector<QImage>& images, int size)
{
    const QImage* divisor = nullptr;
    const QImage* largest = nullptr;
    for (const QImage& image : images) {
        if (image.isNull() || image.width() != image.height())
            continue;
        if (size % image.width() == 0 && (!divisor || image.width() > divisor->width()))
            divisor = &image;
        if (!largest || image.width() > largest->width())
            largest = &image;
    }
    const QImage* source = divisor ? divisor : largest;
    if (!source)
        return {};
    if (source->width() == size)
        return *source;
    return source->scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QByteArray xdg::PngBytes(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return png;
}

std::string xdg::ThemeIconPath(const std::string& themeDir, int size, const std::string& context,
                               const std::string& name)
{
    const std::string pixels = std::to_string(size);
    return themeDir + "/" + pixels + "x" + pixels + "/" + context + "/" + name + ".png";
}

files::FileWriteStatus xdg::InstallThemeIcon(const std::string& themeDir, const std::string& context,
                                             const std::string& name, const std::vector<QImage>& images)
{
    files::FileWriteStatus status = files::FileWriteStatus::Unchanged;
    for (const int size : kThemeIconSizes) {
        const QByteArray png = PngBytes(ThemeIconImage(images, size));
        const files::FileWriteStatus one =
            png.isEmpty() ? files::FileWriteStatus::Failed
                          : files::UpdateFileContents(ThemeIconPath(themeDir, size, context, name),
                                                      std::string_view(png.constData(), png.size()));
        if (one == files::FileWriteStatus::Failed)
            status = files::FileWriteStatus::Failed;
        else if (one == files::FileWriteStatus::Written && status == files::FileWriteStatus::Unchanged)
            status = files::FileWriteStatus::Written;
    }
    return status;
}
