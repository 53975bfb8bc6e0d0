/*
 * Builds the scratch folders and points this process's environment at them, so it must be
 * constructed before the program looks those variables up.
 */
#include "bench/support/private_home.h"

#include <sys/stat.h>

#include <cstdlib>

namespace bench {

PrivateHome::PrivateHome() : m_folder("corvale-bench-controls")
{
    for (const char* sub : {"config", "data", "runtime"})
        std::filesystem::create_directory(m_folder.Path() / sub);
    // The XDG rules want the runtime folder open to its owner alone.
    chmod((m_folder.Path() / "runtime").c_str(), 0700);
    setenv("HOME", m_folder.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_folder.Path() / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_folder.Path() / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (m_folder.Path() / "runtime").c_str(), 1);
}

} // namespace bench
