/*
 * Builds the paths of icons inside a theme folder and writes the image files there. A bitmap icon
 * is written once per size in kThemeIconSizes, with the results merged into one status; a scalable
 * icon is a single SVG file.
 */
#include "xdg/themeicons.h"

// Size 48, context "apps" and name "mixer" give "48x48/apps/mixer.png" below themeDir.
std::string xdg::ThemeIconPath(const std::string& themeDir, int size, const std::string& context,
                               const std::string& name)
{
    const std::string pixels = std::to_string(size);
    return themeDir + "/" + pixels + "x" + pixels + "/" + context + "/" + name + ".png";
}

std::string xdg::ScalableThemeIconPath(const std::string& themeDir, const std::string& context, const std::string& name)
{
    return themeDir + "/scalable/" + context + "/" + name + ".svg";
}

files::FileWriteStatus xdg::InstallThemeIcon(const std::string& themeDir, const std::string& context,
                                             const std::string& name, const ThemeIconFiles& icon)
{
    // Images and sizes are paired by position, so a differing count is refused before anything is
    // written.
    if (icon.png.size() != kThemeIconSizes.size())
        return files::FileWriteStatus::Failed;
    // Failed outranks Written, which outranks Unchanged: Written, Failed, Written ends as Failed.
    // A failure does not end the loop, so the remaining sizes are still written.
    files::FileWriteStatus status = files::FileWriteStatus::Unchanged;
    for (std::size_t index = 0; index < kThemeIconSizes.size(); ++index) {
        const std::string& png = icon.png[index];
        const files::FileWriteStatus one =
            png.empty()
                ? files::FileWriteStatus::Failed
                : files::UpdateFileContents(ThemeIconPath(themeDir, kThemeIconSizes[index], context, name), png);
        if (one == files::FileWriteStatus::Failed)
            status = files::FileWriteStatus::Failed;
        else if (one == files::FileWriteStatus::Written && status == files::FileWriteStatus::Unchanged)
            status = files::FileWriteStatus::Written;
    }
    return status;
}

files::FileWriteStatus xdg::InstallScalableThemeIcon(const std::string& themeDir, const std::string& context,
                                                     const std::string& name, const ThemeIconFiles& icon)
{
    if (icon.svg.empty())
        return files::FileWriteStatus::Failed;
    return files::UpdateFileContents(ScalableThemeIconPath(themeDir, context, name), icon.svg);
}
