// Writes the files an installation gives the desktop, from the program's
// own resources (the same ones its start-up registration uses): the desktop
// entry, whose Exec starts PROGRAM (a name found on PATH, or a path), the
// application's icon and the wave-file type's icon in the hicolor theme at
// every theme size and as a scalable SVG.
//
//   corvale_desktop_assets OUTPUT_DIR PROGRAM
//
// OUTPUT_DIR receives applications/corvale.desktop,
// icons/hicolor/<size>x<size>/{apps/corvale,mimetypes/audio-x-wav}.png and
// icons/hicolor/scalable/{apps/corvale,mimetypes/audio-x-wav}.svg.
#include "afx/commandids.h"
#include "afx/registrationinfo.h"
#include "afx/resources.h"
#include "files/safefile.h"
#include "xdg/themeicons.h"

#include "res/resource.h"
#include "res/resource_table.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool WriteIcon(const std::string& themeDir, const std::string& context, const std::string& name,
               const xdg::ThemeIconDrawing& drawing)
{
    const xdg::ThemeIconFiles icon = drawing ? drawing() : xdg::ThemeIconFiles{};
    return xdg::InstallThemeIcon(themeDir, context, name, icon) != files::FileWriteStatus::Failed &&
           xdg::InstallScalableThemeIcon(themeDir, context, name, icon) != files::FileWriteStatus::Failed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR PROGRAM\n", argv[0]);
        return EXIT_FAILURE;
    }
    const std::string output = argv[1];
    afx::SetResources(&res::CorvaleResources());
    const xdg::ShellFileTypeInfo info = afx::ShellFileTypeInfoFromResources(
        IDR_WAVETYPE, IDR_MAINFRAME, afx::LoadString(afx::AFX_IDS_APP_TITLE), argv[2]);

    const std::string entry = output + "/applications/" + info.desktopId + ".desktop";
    if (files::UpdateFileContents(entry, xdg::DesktopEntryText(xdg::DesktopEntryInfoOf(info))) ==
        files::FileWriteStatus::Failed) {
        std::fprintf(stderr, "cannot write %s\n", entry.c_str());
        return EXIT_FAILURE;
    }
    const std::string themeDir = output + "/icons/hicolor";
    if (!WriteIcon(themeDir, "apps", info.desktopId, info.applicationIcon) ||
        !WriteIcon(themeDir, "mimetypes", xdg::DocumentIconName(info), info.documentIcon)) {
        std::fprintf(stderr, "cannot write the icons in %s\n", themeDir.c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
