// The real program with its windows, for the documents benchmark: started
// on a private X server (with Openbox) and sound server, its settings in a
// private home, given files the way the desktop gives them (a second start
// hands each to it), and ended by File > Exit, a termination signal or the
// window manager closing its main window.
#pragma once

#include "testkit/harness/program_process.h"
#include "testkit/harness/sound_server.h"
#include "testkit/harness/x_server.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bench {

enum class Ending { FileExit, Signal, CloseMainWindow };

class RunningProgram {
public:
    // Starts the program with `first` and waits for its window.
    RunningProgram(const e2e::XServer& display, const e2e::SoundServer& sound, const std::filesystem::path& home,
                   const std::filesystem::path& first);

    int Documents() const { return m_documents; }
    std::int64_t ResidentBytes() const;

    // Hands `files` over one after the other, each waited for (the main
    // window's caption names it); the seconds it took.
    double HandOver(const std::vector<std::filesystem::path>& files);
    // Hands `files` over by several starts at once, as a file manager
    // opening a selection does, then one more file, waited for however
    // long the program takes to open them all.
    void HandOverAtOnce(const std::vector<std::filesystem::path>& files, const std::filesystem::path& last);
    // A menu command by its mnemonics, then one more file handed over and
    // waited for: the seconds until that file's window showed.
    double CommandThenHandOver(const std::vector<std::string>& keys, const std::filesystem::path& next);

    // Ends the program that way; the seconds until the process ended.
    double End(Ending ending);
    // The recent-file list's first entry in the settings it stored.
    std::string FirstRecentFile() const;

private:
    void WaitForDocument(const std::filesystem::path& file, e2e::Seconds patience);

    const e2e::XServer& m_display;
    e2e::Environment m_environment;
    std::filesystem::path m_home;
    std::unique_ptr<e2e::ProgramProcess> m_program;
    e2e::WindowId m_mainWindow = 0;
    int m_documents = 0;
};

} // namespace bench
