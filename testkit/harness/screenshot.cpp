#include "testkit/harness/screenshot.h"

namespace e2e {

// ImageMagick's import reads the whole screen through the X server, so
// windows above the main window (message boxes) come out as drawn; xwd's
// root dump shows them as black rectangles.
void Screenshot(const XServer& server, const std::filesystem::path& pngPath)
{
    RunChecked({"import", "-silent", "-window", "root", "png:" + pngPath.string()}, server.ClientEnvironment(),
               Seconds(30));
}

} // namespace e2e
