// Real starts of the program on a private desktop with the desktop's own
// tools asked afterwards: xdg-mime and gio keep answering what they
// answered before the first start, for every name of the wave type, while
// the program is offered among the type's applications; only where nothing
// answered does the program become the default, with its document icon.
#include "tests/desktop/private_desktop.h"
#include "tests/desktop/test_application.h"
#include "tests/desktop/test_files.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPlayer = "org.example.Player.desktop";
const QStringList kWaveTypes = {QStringLiteral("audio/x-wav"), QStringLiteral("audio/wav"),
                                QStringLiteral("audio/vnd.wave")};

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\n");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// What each tool answers for each name of the type.
struct Answers {
    std::vector<std::string> xdgMime;
    std::vector<std::string> gio;
};

// gio's first line: "Default application for “TYPE”: ID", or a line
// saying there is none.
std::string GioDefault(const std::string& output)
{
    const std::string firstLine = output.substr(0, output.find('\n'));
    const std::size_t colon = firstLine.rfind(": ");
    return firstLine.starts_with("Default application") && colon != std::string::npos ? firstLine.substr(colon + 2)
                                                                                      : std::string();
}

// The applications gio lists as registered for the type.
std::vector<std::string> GioRegistered(const std::string& output)
{
    std::istringstream lines(output);
    std::vector<std::string> ids;
    bool inRegistered = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with('\t'))
            inRegistered = line.starts_with("Registered applications");
        else if (inRegistered)
            ids.push_back(Trimmed(line));
    }
    return ids;
}

struct AssociationCase {
    const char* name;
    std::string playerTypes;  // the system player's MimeType; empty: no player
    std::string userMimeapps; // the user's mimeapps.list before; empty: none
    bool programFindsSystemTools;
    std::string gioAfter;     // what gio answers for audio/x-wav after
    std::string xdgMimeAfter; // and xdg-mime, which knows no added or removed associations
    bool becomesDefault;
};

void PrintTo(const AssociationCase& param, std::ostream* out)
{
    *out << param.name;
}

class Association : public ::testing::TestWithParam<AssociationCase> {
protected:
    void SetUp() override
    {
        TestApplication();
        for (const char* tool : {"xdg-mime", "gio", "update-desktop-database"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) << tool << " missing";
        m_root = TestFolder();
        m_desktop = std::make_unique<PrivateDesktop>(m_root / "desktop", GetParam().programFindsSystemTools);
        m_tools = std::make_unique<PrivateDesktop>(m_root / "desktop", true);
        if (!GetParam().playerTypes.empty()) {
            const fs::path applications = m_desktop->SystemData() / "applications";
            WriteText(applications / kPlayer, "[Desktop Entry]\nType=Application\nName=Player\nExec=/bin/true %f\n"
                                              "MimeType=" +
                                                  GetParam().playerTypes + "\n");
            m_tools->RunTool(QStringLiteral("update-desktop-database"),
                             {QString::fromStdString(applications.string())});
            ASSERT_TRUE(fs::exists(applications / "mimeinfo.cache"));
        }
        if (!GetParam().userMimeapps.empty())
            WriteText(m_desktop->ConfigHome() / "mimeapps.list", GetParam().userMimeapps);
    }

    Answers Ask() const
    {
        Answers answers;
        for (const QString& type : kWaveTypes) {
            answers.xdgMime.push_back(Trimmed(m_tools->RunTool(
                QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type})));
            answers.gio.push_back(GioDefault(m_tools->RunTool(QStringLiteral("gio"), {QStringLiteral("mime"), type})));
        }
        return answers;
    }

    // One start of the program that ends once its registration ran: a
    // later start's hand-off is handled after it.
    void StartAndEnd() const
    {
        const fs::path folder = m_root / "work";
        const auto running = m_desktop->Start({}, folder);
        ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
        const auto handOff = m_desktop->Start({QStringLiteral("/dde")}, folder);
        EXPECT_EQ(ExitStatusOf(*handOff), 0);
        EXPECT_EQ(EndSession(*running), 0);
    }

    fs::path m_root;
    std::unique_ptr<PrivateDesktop> m_desktop; // the program's view
    std::unique_ptr<PrivateDesktop> m_tools;   // the same folders, with the tools on PATH
};

TEST_P(Association, WhatAnsweredBeforeStillAnswersAfterEveryStart)
{
    const AssociationCase& param = GetParam();
    const Answers before = Ask();
    const fs::path documentIcon = m_desktop->DataHome() / "icons/hicolor/48x48/mimetypes/audio-x-wav.png";
    for (int start = 1; start <= 3; ++start) {
        StartAndEnd();
        const Answers after = Ask();
        EXPECT_EQ(after.gio.front(), param.gioAfter) << "start " << start;
        EXPECT_EQ(after.xdgMime.front(), param.xdgMimeAfter) << "start " << start;
        // Every name that had an answer keeps it.
        for (int i = 0; i < kWaveTypes.size(); ++i) {
            if (!before.gio[i].empty()) {
                EXPECT_EQ(after.gio[i], before.gio[i]) << kWaveTypes[i].toStdString() << ", start " << start;
            }
            if (!before.xdgMime[i].empty()) {
                EXPECT_EQ(after.xdgMime[i], before.xdgMime[i]) << kWaveTypes[i].toStdString() << ", start " << start;
            }
        }
        EXPECT_EQ(fs::exists(documentIcon), param.becomesDefault) << "start " << start;
    }
    const std::vector<std::string> offered =
        GioRegistered(m_tools->RunTool(QStringLiteral("gio"), {QStringLiteral("mime"), QStringLiteral("audio/x-wav")}));
    const bool removed = param.userMimeapps.find("[Removed Associations]") != std::string::npos;
    EXPECT_EQ(std::find(offered.begin(), offered.end(), "corvale.desktop") != offered.end(), !removed);
    if (!param.userMimeapps.empty()) {
        EXPECT_EQ(ReadText(m_desktop->ConfigHome() / "mimeapps.list"), param.userMimeapps) << "left byte for byte";
    }
}

const std::string kAllNames = "audio/x-wav;audio/wav;audio/vnd.wave;";

INSTANTIATE_TEST_SUITE_P(
    Desktops, Association,
    ::testing::Values(AssociationCase{"SystemPlayer", kAllNames, "", false, kPlayer, kPlayer, false},
                      AssociationCase{"SystemPlayerWithTheToolsOnThePath", kAllNames, "", true, kPlayer, kPlayer,
                                      false},
                      AssociationCase{"ExplicitUserDefault", "audio/x-wav;",
                                      "[Default Applications]\naudio/x-wav=org.example.Player.desktop;\n", true,
                                      kPlayer, kPlayer, false},
                      AssociationCase{"AddedAssociationForAnother", "text/plain;",
                                      "[Added Associations]\naudio/x-wav=org.example.Player.desktop;\n", true, kPlayer,
                                      "corvale.desktop", false},
                      AssociationCase{"NothingElse", "", "", true, "corvale.desktop", "corvale.desktop", true},
                      AssociationCase{"RemovedByTheUser", "", "[Removed Associations]\naudio/x-wav=corvale.desktop;\n",
                                      true, "", "corvale.desktop", false}),
    [](const ::testing::TestParamInfo<AssociationCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace desktoptest
