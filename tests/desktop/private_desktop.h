// A private desktop for real starts of the program: home, configuration,
// data and runtime folders of its own (system folders too, empty; the
// runtime folder short enough for a socket address), the
// offscreen platform, OpenAL's null output as a sound device without
// hardware, and on PATH nothing but stand-ins for the print tools, which
// note every call.
#pragma once

#include <QProcess>

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace desktoptest {

// What a start gets besides the private desktop: variables set on top of
// it, a lower limit on open descriptors (0: the test's own), the program to
// start (empty: the built one), and whether its standard output is kept for
// the test to read.
struct StartOptions {
    std::vector<std::pair<QString, QString>> environment;
    int descriptorLimit = 0;
    QString program;
    bool keepOutput = false;
};

class PrivateDesktop {
public:
    // withSystemTools: the machine's own programs (/usr/bin, /bin) on PATH
    // after the stand-ins.
    explicit PrivateDesktop(std::filesystem::path root, bool withSystemTools = false);
    ~PrivateDesktop();
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    // Starts the program (the built one unless options name another) with
    // arguments in workingDir.
    std::unique_ptr<QProcess> Start(const QStringList& arguments, const std::filesystem::path& workingDir,
                                    const StartOptions& options = {}) const;

    // Runs a desktop tool (xdg-mime, gio) on this desktop: its standard
    // output, or empty when it failed.
    std::string RunTool(const QString& tool, const QStringList& arguments) const;
    // The environment every start and tool gets.
    QProcessEnvironment Environment() const;

    // Waits until an instance of the program answers on its channel.
    bool WaitUntilAnInstanceListens() const;
    // The process listening on the channel now; 0 for none.
    pid_t ListeningProcess() const;
    std::filesystem::path ChannelPath() const { return m_runtime / "corvale.instance"; }

    // The recent files the program stored in its profile, "File1" first.
    std::vector<std::string> StoredRecentFiles() const;
    // The program's desktop entry; empty when it is not there.
    std::string DesktopEntry() const;
    std::filesystem::path DataHome() const { return m_data; }
    std::filesystem::path ConfigHome() const { return m_config; }
    // The folder on PATH that holds the stand-ins.
    std::filesystem::path Bin() const { return m_bin; }
    // The one folder of XDG_DATA_DIRS, standing for /usr/share.
    std::filesystem::path SystemData() const { return m_home.parent_path() / "usr-share"; }
    // Every call of a print tool, one line each.
    std::vector<std::string> PrintToolCalls() const;

private:
    std::filesystem::path m_home;
    std::filesystem::path m_config;
    std::filesystem::path m_data;
    std::filesystem::path m_runtime;
    std::filesystem::path m_bin;
    bool m_withSystemTools;
};

// Waits for a start to end by itself: its exit status, or -1 when it
// crashed or did not end.
int ExitStatusOf(QProcess& process);
// Ends a running start as logging out would (SIGTERM): its exit status, or
// -1 when it was not running or did not end.
int EndSession(QProcess& process);

} // namespace desktoptest
