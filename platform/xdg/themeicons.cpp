#include "xdg/themeicons.h"

#include <QBuffer>

QImage afx::ThemeIconImage(const std::vector<QImage>& images, int size)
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

QByteArray afx::PngBytes(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return png;
}

std::string afx::ThemeIconPath(const std::string& themeDir, int size, const std::string& context,
                               const std::string& name)
{
    const std::string pixels = std::to_string(size);
    return themeDir + "/" + pixels + "x" + pixels + "/" + context + "/" + name + ".png";
}

afx::FileWriteStatus afx::InstallThemeIcon(const std::string& themeDir, const std::string& context,
                                           const std::string& name, const std::vector<QImage>& images)
{
    FileWriteStatus status = FileWriteStatus::Unchanged;
    for (const int size : kThemeIconSizes) {
        const QByteArray png = PngBytes(ThemeIconImage(images, size));
        const FileWriteStatus one = png.isEmpty() ? FileWriteStatus::Failed
                                                  : UpdateFileContents(ThemeIconPath(themeDir, size, context, name),
                                                                       std::string_view(png.constData(), png.size()));
        if (one == FileWriteStatus::Failed)
            status = FileWriteStatus::Failed;
        else if (one == FileWriteStatus::Written && status == FileWriteStatus::Unchanged)
            status = FileWriteStatus::Written;
    }
    return status;
}
