/*
 * Gathers what the desktop needs to know about the program and its document type into one
 * xdg::ShellFileTypeInfo. Text comes from the fields of the document string and from the desktop
 * and version resources, while the two icons are stored as callbacks that draw later. A missing
 * string field becomes an empty string and a missing icon an empty callback, so the record is
 * filled in either way.
 */
#include "afx/registrationinfo.h"

#include "afx/doctemplate.h"
#include "afx/resources.h"
#include "pixelart.h"
#include "themeiconart.h"

#include <algorithm>
#include <cctype>

namespace {

// One "\n"-separated field of a document string.
std::string DocStringField(UINT id, CDocTemplate::DocStringIndex index)
{
    const std::string text = afx::LoadString(id);
    std::size_t start = 0;
    for (int field = 0; field < index; ++field) {
        start = text.find('\n', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    // In the last field find gives npos, and substr cuts the oversized count at the end of the
    // text. With "a\nb\nc" and index 1, start is 2 and the count 3 - 2, giving "b".
    return text.substr(start, text.find('\n', start) - start);
}

// The icon resource id drawn for the icon theme when the registration asks;
// none for no icon.
xdg::ThemeIconDrawing IconDrawingOf(UINT id)
{
    const afx::IconResource* icon = id ? afx::FindIcon(id) : nullptr;
    if (!icon || icon->images.empty())
        return nullptr;
    // Only the pointer is captured, so the icon resource must still exist when the callback runs.
    return [icon] { return afx::ThemeIconFilesOf(afx::IconImages(*icon)); };
}

} // namespace

std::string afx::DesktopIdFor(const std::string& appName)
{
    std::string id = appName;
    // The unsigned char parameter keeps bytes above 127 from reaching std::tolower as negative
    // values, for which its behaviour is undefined.
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id;
}

xdg::ShellFileTypeInfo afx::ShellFileTypeInfoFromResources(UINT docTemplateId, UINT appIconId,
                                                           const std::string& appName, const std::string& programPath)
{
    const ResourceTable& resources = Resources();
    xdg::ShellFileTypeInfo info;
    info.applicationName = appName;
    info.desktopId = DesktopIdFor(appName);
    info.programPath = programPath;
    info.typeId = DocStringField(docTemplateId, CDocTemplate::regFileTypeId);
    info.typeName = DocStringField(docTemplateId, CDocTemplate::regFileTypeName);
    info.extension = DocStringField(docTemplateId, CDocTemplate::filterExt);
    if (const auto types = resources.desktop.mimeTypes.find(docTemplateId); types != resources.desktop.mimeTypes.end())
        info.mimeTypes = types->second;
    info.genericName = resources.desktop.genericName;
    info.comment = resources.desktop.comment;
    info.categories = resources.desktop.categories;
    info.keywords = resources.desktop.keywords;
    info.documentIcon = IconDrawingOf(docTemplateId);
    info.applicationIcon = IconDrawingOf(appIconId);
    info.fileVersion = resources.version.fileVersion;
    info.productVersion = resources.version.productVersion;
    return info;
}
