/*
 * Dumps the root window with xwd, then has convert turn that dump, kept in a temporary directory,
 * into a PNG at the wanted path.
 */
#include "screenshot.h"

#include "temporary_directory.h"

namespace e2e {

void Screenshot(const XServer& server, const std::filesystem::path& pngPath)
{
    const TemporaryDirectory scratch("corvale-shot");
    const auto dump = scratch.Path() / "screen.xwd";
    RunChecked({"xwd", "-root", "-silent", "-out", dump.string()}, server.ClientEnvironment());
    RunChecked({"convert", "xwd:" + dump.string(), "png:" + pngPath.string()}, {}, Seconds(30));
}

} // namespace e2e
