// Writes the files an installation gives the desktop, from the program's
// own resources (the same ones its start-up registration uses): the desktop
// entry, whose Exec starts PROGRAM (a name found on PATH, or a path), and
// the application's icon in the hicolor theme at every theme size.
//
//   corvale_desktop_assets OUTPUT_DIR PROGRAM
//
// OUTPUT_DIR receives applications/corvale.desktop and
// icons/hicolor/<size>x<size>/apps/corvale.png.
#include "afx/commandids.h"
#include "afx/resources.h"
#include "files/safefile.h"
#include "registrationinfo.h"
#include "xdg/themeicons.h"

#include "res/resource.h"
#include "res/resource_table.h"

#include <cstdio>
#include <cstdlib>
#include <string>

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
    if (xdg::InstallThemeIcon(output + "/icons/hicolor", "apps", info.desktopId, info.applicationIcon) ==
        files::FileWriteStatus::Failed) {
        std::fprintf(stderr, "cannot write the icons in %s\n", output.c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
