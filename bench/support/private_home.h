// A private home for a run of the program: HOME and the XDG configuration,
// data and runtime folders pointed at a scratch folder, so that the file
// type the program registers and the settings it keeps never reach the
// user's own.
#pragma once

#include "testkit/files/temporary_directory.h"

#include <filesystem>
#include <string>

namespace bench {

class PrivateHome {
public:
    // Sets the environment of this process.
    PrivateHome();

    // A file in the home folder.
    std::filesystem::path File(const std::string& name) const { return m_folder.Path() / name; }

private:
    testkit::TemporaryDirectory m_folder;
};

} // namespace bench
