#include "xdg/shellregistration.h"

#include "files/safefile.h"
#include "xdg/mimeappslist.h"
#include "xdg/mimeassociations.h"
#include "xdg/mimeinfocache.h"
#include "xdg/themeicons.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kToolTimeoutMs = 10000;

std::string CanonicalOrSame(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    return error ? path : canonical.string();
}

// The program an Exec starts: a path as it is, a bare name found on PATH.
std::string ExecutableOf(const std::string& exec)
{
    if (exec.empty() || exec.find('/') != std::string::npos)
        return exec;
    return QStandardPaths::findExecutable(QString::fromStdString(exec)).toStdString();
}

// An installed entry of the same id, on the XDG path below the user's own
// data folder, that starts this very program: the one to agree with.
bool InstalledEntryStarts(const xdg::XdgFolders& folders, const std::string& desktopFile, const std::string& program)
{
    const std::string canonicalProgram = CanonicalOrSame(program);
    for (const std::string& dir : folders.dataDirs) {
        const std::string exec =
            ExecutableOf(xdg::ExecProgramOf(files::RegularFileText(dir + "/applications/" + desktopFile)));
        if (!exec.empty() && CanonicalOrSame(exec) == canonicalProgram)
            return true;
    }
    return false;
}

bool RefreshDesktopDatabase(const std::string& applicationsDir)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (tool.isEmpty())
        return false;
    QProcess process;
    process.start(tool, {QStringLiteral("-q"), QString::fromStdString(applicationsDir)});
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

std::string xdg::DocumentIconName(const ShellFileTypeInfo& info)
{
    std::string name = info.mimeTypes.empty() ? info.desktopId + "-document" : info.mimeTypes.front();
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

std::string xdg::EntryIconName(const ShellFileTypeInfo& info)
{
    return info.applicationIcon ? info.desktopId : DocumentIconName(info);
}

xdg::DesktopEntryInfo xdg::DesktopEntryInfoOf(const ShellFileTypeInfo& info)
{
    return {.name = info.applicationName,
            .genericName = info.genericName,
            .comment = info.comment,
            .categories = info.categories,
            .keywords = info.keywords,
            .iconName = EntryIconName(info),
            .programPath = info.programPath,
            .shellSwitch = info.shellSwitch,
            .mimeTypes = info.mimeTypes,
            .fileVersion = info.fileVersion,
            .productVersion = info.productVersion};
}

xdg::ShellRegistrationResult xdg::RegisterShellFileTypes(const ShellFileTypeInfo& info)
{
    ShellRegistrationResult result;
    const XdgFolders folders = XdgFolders::FromEnvironment();
    if (info.desktopId.empty() || info.mimeTypes.empty() || info.programPath.empty())
        return result;
    const std::string desktopFile = info.desktopId + ".desktop";
    const std::string applicationsDir = folders.dataHome + "/applications";
    const std::string themeDir = folders.dataHome + "/icons/hicolor";
    result.usesInstalledEntry = InstalledEntryStarts(folders, desktopFile, info.programPath);

    // What answers without the entry this registration writes, and what
    // would answer with it. An installed entry is part of the desktop as
    // it is, so then the two are the same.
    const CMimeAssociations before(folders, UserEntryAssumption{desktopFile, std::nullopt});
    const CMimeAssociations after(
        folders,
        UserEntryAssumption{desktopFile, result.usesInstalledEntry ? std::nullopt : std::optional(info.mimeTypes)});
    std::vector<std::string> answers;
    for (const std::string& type : info.mimeTypes)
        answers.push_back(before.DefaultApplication(type));
    const bool anotherAnswers = std::any_of(answers.begin(), answers.end(), [&](const std::string& answer) {
        return !answer.empty() && answer != desktopFile;
    });

    // A list that is there but cannot be read whole is never replaced.
    const std::string mimeappsPath = folders.configHome + "/mimeapps.list";
    const files::FileReadResult listRead = files::ReadRegularFile(mimeappsPath);
    const bool listEditable =
        listRead.status == files::FileReadStatus::Read || listRead.status == files::FileReadStatus::Missing;
    const std::string& mimeappsBefore = listRead.bytes;
    std::string mimeapps = mimeappsBefore;
    const std::string& mainType = info.mimeTypes.front();
    if (!anotherAnswers) {
        // Nothing else answers: the program becomes the default, unless the
        // user removed its association.
        result.isDefault = !after.IsRemoved(mainType, desktopFile);
        if (result.isDefault && answers.front() != desktopFile)
            mimeapps = WithDefaultApplication(mimeapps, mainType, desktopFile);
    } else {
        result.existingDefault = answers.front() != desktopFile ? answers.front() : std::string();
        result.isDefault = answers.front() == desktopFile;
        for (std::size_t i = 0; i < info.mimeTypes.size(); ++i) {
            const std::string& answer = answers[i];
            if (answer.empty() || answer == desktopFile || after.DefaultApplication(info.mimeTypes[i]) == answer)
                continue;
            mimeapps = WithDefaultApplication(mimeapps, info.mimeTypes[i], answer);
            result.keptDefaults.push_back(info.mimeTypes[i]);
        }
    }
    // The choices are written down before the entry that could outrank them.
    if (mimeapps != mimeappsBefore &&
        (!listEditable || files::UpdateFileContents(mimeappsPath, mimeapps) == files::FileWriteStatus::Failed))
        return result;

    const std::string userEntry = applicationsDir + "/" + desktopFile;
    if (result.usesInstalledEntry) {
        // The installation that holds the entry holds the icons too:
        // nothing is written into the user's folders. An entry an earlier
        // start wrote (from a build folder, say) would hide the installed
        // one: it goes. One the user made stays.
        if (DesktopEntryValue(files::RegularFileText(userEntry), kWrittenAtStartKey) == "true" &&
            ::unlink(userEntry.c_str()) == 0 && !RefreshDesktopDatabase(applicationsDir))
            xdg::UpdateMimeinfoCache(applicationsDir);
        return result;
    }

    result.iconsInstalled = true;
    if (result.isDefault)
        result.iconsInstalled = xdg::InstallThemeIcon(themeDir, "mimetypes", DocumentIconName(info),
                                                      info.documentIcon ? info.documentIcon() : ThemeIconFiles{}) !=
                                files::FileWriteStatus::Failed;
    if (info.applicationIcon)
        result.iconsInstalled = xdg::InstallThemeIcon(themeDir, "apps", info.desktopId, info.applicationIcon()) !=
                                    files::FileWriteStatus::Failed &&
                                result.iconsInstalled;
    DesktopEntryInfo entryInfo = DesktopEntryInfoOf(info);
    entryInfo.writtenAtStart = true;
    const files::FileWriteStatus entry = files::UpdateFileContents(userEntry, DesktopEntryText(entryInfo));
    result.entryWritten = entry != files::FileWriteStatus::Failed;
    // The desktop's readers see the entry's types through the folder's
    // cache: refreshed by the desktop's tool where installed, else here.
    result.databaseRefreshed = entry == files::FileWriteStatus::Written && RefreshDesktopDatabase(applicationsDir);
    if (result.entryWritten && !result.databaseRefreshed)
        xdg::UpdateMimeinfoCache(applicationsDir);
    return result;
}
