/*
 * Keeps a document type registered with the desktop by working out the wanted bytes of each file
 * and writing only those that differ. RegisterShellFileTypes drives it: it first looks for a
 * default that belongs to another program, then installs the icons, writes the desktop entry,
 * refreshes the database if the entry changed, and last edits mimeapps.list. The text helpers work
 * on plain strings, line by line, while the writes go through UpdateFile. Nothing but constant
 * tables is kept between calls, so a repeated run compares against what is on disk.
 */
#include "shellregistration.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string_view>

namespace {

constexpr std::string_view kDefaultGroup = "[Default Applications]";
// Milliseconds one run of a desktop tool may block the caller before it is killed.
constexpr int kToolTimeoutMs = 10000;
constexpr std::array<int, 2> kIconSizes = {16, 32};

// Document types whose MIME names the desktop expects in a fixed spelling:
// the main type first, then the aliases programs still look for.
const std::map<std::string, std::vector<std::string>>& KnownMimeTypes()
{
    static const std::map<std::string, std::vector<std::string>> known = {
        {".wav", {"audio/x-wav", "audio/wav"}},
    };
    return known;
}

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string Trimmed(std::string_view text)
{
    // The cast matters: isspace is undefined for negative values, which a plain char can hold for
    // UTF-8 bytes.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// A final newline does not produce an extra empty line: "a\n\nb\n" gives "a", "" and "b". Writing
// each line back with a newline after it restores such a text, which WithDefaultApplication relies
// on.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A line whose first non-blank character is '[' counts, closed or not, so a malformed header still
// ends the group before it.
bool IsGroupHeader(const std::string& line)
{
    const std::string trimmed = Trimmed(line);
    return !trimmed.empty() && trimmed.front() == '[';
}

// The key of a "key=value" line, or empty for any other line.
std::string KeyOf(const std::string& line)
{
    const std::size_t equals = line.find('=');
    return equals == std::string::npos ? std::string() : Trimmed(std::string_view(line).substr(0, equals));
}

// The desktop ids of a ';'-separated list value.
std::vector<std::string> DesktopIds(const std::string& value)
{
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (start <= value.size()) {
        // With no further ';' the end is clamped to the size, and start then passes it, which ends
        // the loop. For "a.desktop;b.desktop;" the last piece is empty and dropped, leaving two
        // ids.
        const std::size_t end = std::min(value.find(';', start), value.size());
        std::string id = Trimmed(std::string_view(value).substr(start, end - start));
        if (!id.empty())
            ids.push_back(std::move(id));
        start = end + 1;
    }
    return ids;
}

// The first desktop id in the [Default Applications] group of one
// mimeapps.list text for mimeType.
std::string DefaultIn(const std::string& text, const std::string& mimeType)
{
    bool inDefaults = false;
    for (const std::string& line : Lines(text)) {
        if (IsGroupHeader(line)) {
            // Set anew at each header, so lines for the same type in other groups are not taken
            // for defaults.
            inDefaults = Trimmed(line) == kDefaultGroup;
            continue;
        }
        if (!inDefaults || KeyOf(line) != mimeType)
            continue;
        const std::vector<std::string> ids = DesktopIds(line.substr(line.find('=') + 1));
        // An entry with an empty list names no default, and the search goes on.
        if (!ids.empty())
            return ids.front();
    }
    return {};
}

// A file that cannot be opened reads as empty, so the lookup can try each candidate path without
// checking that it exists.
std::string ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// What bringing one file up to date did.
enum class FileUpdate { Failed, Unchanged, Written };

bool HoldsBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The size comparison spares reading a file that differs in length. A missing file has size 0,
    // so for empty bytes it is the failed open that reports a difference.
    return file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

// Replaces the file with bytes atomically, unless it holds them already: an
// ordinary start then rewrites and syncs nothing.
FileUpdate UpdateFile(const QString& path, const QByteArray& bytes)
{
    if (HoldsBytes(path, bytes))
        return FileUpdate::Unchanged;
    // QSaveFile creates its temporary file beside the target, so the folder has to exist before
    // open.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return FileUpdate::Failed;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return FileUpdate::Failed;
    }
    // The target is replaced only at commit; a failure before that leaves the old file in place.
    return file.commit() ? FileUpdate::Written : FileUpdate::Failed;
}

// Encoded in memory first, so that UpdateFile can compare the finished bytes with the installed
// file.
FileUpdate UpdatePng(const QString& path, const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return FileUpdate::Failed;
    return UpdateFile(path, png);
}

// The picture for one icon size: the image of that size, else the
// smallest larger one scaled down, else the largest scaled up.
QImage ImageOfSize(const std::vector<QImage>& images, int size)
{
    // With images of 32 and 48, a request for 16 shrinks the 32 one; with a lone 16, a request for
    // 32 enlarges it. Null images are skipped, and with nothing usable the result is a null image,
    // which InstallIcon counts as a failure.
    const QImage* smallestLarger = nullptr;
    const QImage* largest = nullptr;
    for (const QImage& image : images) {
        if (image.isNull())
            continue;
        if (image.width() == size && image.height() == size)
            return image;
        if (image.width() > size && (!smallestLarger || image.width() < smallestLarger->width()))
            smallestLarger = &image;
        if (!largest || image.width() > largest->width())
            largest = &image;
    }
    // Candidates are ranked by width alone, and a picture that is not square is stretched to fill
    // the square icon.
    if (smallestLarger)
        return smallestLarger->scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The fast transformation repeats pixels rather than blending them, so an enlarged icon keeps
    // hard edges.
    if (largest)
        return largest->scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return {};
}

// Installs images as "<theme>/<size>x<size>/<context>/<name>.png" for each
// icon size; true when every size is in place.
bool InstallIcon(const QString& themeDir, const char* context, const std::string& name,
                 const std::vector<QImage>& images)
{
    bool allWritten = true;
    for (const int size : kIconSizes) {
        const QImage image = ImageOfSize(images, size);
        const QString path = themeDir + QStringLiteral("/%1x%1/").arg(size) + QLatin1String(context) + u'/' +
                             ToQString(name) + QStringLiteral(".png");
        // allWritten comes last in the chain so that a failure at one size does not keep the next
        // size from being written.
        allWritten = !image.isNull() && UpdatePng(path, image) != FileUpdate::Failed && allWritten;
    }
    return allWritten;
}

// The desktop entry string escapes (applied after any quoting).
std::string EscapedString(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        default: escaped += c;
        }
    }
    // Only a leading space needs the escape, since blanks after the '=' are ignored by readers
    // while those inside the value are kept.
    if (!escaped.empty() && escaped.front() == ' ')
        escaped.replace(0, 1, "\\s");
    return escaped;
}

// Folders the XDG lookup of mimeapps.list visits, most important first:
// the configuration folders, then the "applications" data folders.
QStringList MimeappsListFiles()
{
    // For XDG_CURRENT_DESKTOP set to "A:B" the names are a-mimeapps.list, b-mimeapps.list and
    // mimeapps.list, in that order, so a desktop's own list outranks the general one within a
    // folder.
    QStringList desktops;
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        desktops << desktop.toLower() + QStringLiteral("-mimeapps.list");
    desktops << QStringLiteral("mimeapps.list");

    QStringList files;
    // Folders form the outer loop: every name in a more important folder comes before the names in
    // the next one.
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        for (const QString& name : desktops)
            files << dir + u'/' + name;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        for (const QString& name : desktops)
            files << dir + QStringLiteral("/applications/") + name;
        files << dir + QStringLiteral("/applications/defaults.list");
    }
    return files;
}

// What xdg-mime, where installed, answers as the default for mimeType.
std::string QueriedDefaultApplication(const std::string& mimeType)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {QStringLiteral("query"), QStringLiteral("default"), ToQString(mimeType)});
    // waitForFinished is also false when the tool could not be started. A tool that timed out is
    // killed and waited for, so that it is not still running when the QProcess is destroyed.
    if (!process.waitForFinished(kToolTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return Trimmed(process.readAllStandardOutput().toStdString());
}

bool RefreshDesktopDatabase(const QString& applicationsDir)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    // A missing tool gives false just as a failed run does; the caller only records it.
    if (tool.isEmpty())
        return false;
    QProcess process;
    process.start(tool, {QStringLiteral("-q"), applicationsDir});
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

std::vector<std::string> afx::MimeTypesForExtension(const std::string& extension)
{
    std::string lower = extension;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (const auto known = KnownMimeTypes().find(lower); known != KnownMimeTypes().end())
        return known->second;
    // Only the name is matched, so no such file needs to exist. The extension must bring its own
    // dot: ".txt" makes "document.txt".
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("document") + ToQString(lower), QMimeDatabase::MatchExtension);
    // The default type is the catch-all for unrecognised files; registering for it would claim
    // unrelated documents.
    if (!type.isValid() || type.isDefault())
        return {};
    return {type.name().toStdString()};
}

// Two layers are applied in order: first the quoting of the Exec key, then the string escapes of
// any value. The argument a$b becomes "a\$b" in the first step and "a\\$b" in the second, and one
// backslash ends up as four.
std::string afx::QuoteExecArgument(const std::string& argument)
{
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    constexpr std::string_view escapedInQuotes = "\"`$\\";

    std::string quoted;
    // An empty argument needs quotes too, or it would vanish from the command line.
    const bool needsQuotes = argument.empty() || argument.find_first_of(reserved) != std::string::npos;
    for (const char c : argument) {
        // A single % would start a field code, so it is doubled whether or not quotes are needed:
        // 100% becomes 100%%.
        if (c == '%')
            quoted += '%';
        else if (needsQuotes && escapedInQuotes.find(c) != std::string_view::npos)
            quoted += '\\';
        quoted += c;
    }
    if (needsQuotes)
        quoted = '"' + quoted + '"';
    return EscapedString(quoted);
}

std::string afx::DocumentIconName(const ShellFileTypeInfo& info)
{
    std::string name = info.desktopId + "-" + info.typeId;
    // Characters other than letters and digits turn into '-', so the dot in "Wave.Document" cannot
    // be mistaken for the start of a file suffix.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
        return std::isalnum(c) ? static_cast<char>(std::tolower(c)) : '-';
    });
    return name;
}

std::string afx::DesktopEntryText(const ShellFileTypeInfo& info, const std::string& iconName)
{
    std::string mimeTypes;
    for (const std::string& type : info.mimeTypes)
        mimeTypes.append(type).append(";");
    std::string exec = QuoteExecArgument(info.programPath);
    if (!info.shellSwitch.empty())
        exec.append(" ").append(QuoteExecArgument(info.shellSwitch));
    // The field code is appended after quoting, because QuoteExecArgument would double its percent
    // sign. exec is already escaped here and goes into the entry below without a second pass.
    exec += " %f";

    // The entry format has no key for a program's version (its Version key
    // is the format's own): the version record goes into extension keys.
    std::string versions;
    if (!info.fileVersion.empty())
        versions += "X-File-Version=" + EscapedString(info.fileVersion) + "\n";
    if (!info.productVersion.empty())
        versions += "X-Product-Version=" + EscapedString(info.productVersion) + "\n";

    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + EscapedString(info.applicationName) + "\n"
           "Exec=" + exec + "\n"
           "MimeType=" + mimeTypes + "\n"
           "Icon=" + EscapedString(iconName) + "\n"
           "Terminal=false\n" + versions;
}

std::string afx::ListedDefaultApplication(const std::string& mimeType)
{
    // The first file that names a default decides, even if a later one names another program.
    for (const QString& file : MimeappsListFiles()) {
        const std::string id = DefaultIn(ReadText(file), mimeType);
        if (!id.empty())
            return id;
    }
    return {};
}

std::string afx::WithDefaultApplication(const std::string& mimeappsText, const std::string& mimeType,
                                        const std::string& desktopFile)
{
    const std::string entry = mimeType + "=" + desktopFile + ";";
    std::vector<std::string> lines = Lines(mimeappsText);

    const auto group = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return Trimmed(line) == kDefaultGroup; });
    // A missing group is added at the end, after a blank line unless the text is empty or already
    // ends in one.
    if (group == lines.end()) {
        if (!lines.empty() && !Trimmed(lines.back()).empty())
            lines.emplace_back();
        lines.emplace_back(kDefaultGroup);
        lines.push_back(entry);
    } else {
        // Both searches stay within the group, so a line for the same type under another header is
        // not changed.
        const auto groupEnd = std::find_if(std::next(group), lines.end(), IsGroupHeader);
        const auto existing = std::find_if(std::next(group), groupEnd,
                                           [&](const std::string& line) { return KeyOf(line) == mimeType; });
        if (existing != groupEnd) {
            // The program goes first; the user's other choices stay behind
            // it as fallbacks.
            std::string value = desktopFile + ";";
            // With "other.desktop;corvale.desktop;" in place, corvale.desktop moves to the front
            // and is skipped in the loop, giving "corvale.desktop;other.desktop;". Running it
            // again changes nothing.
            for (const std::string& id : DesktopIds(existing->substr(existing->find('=') + 1)))
                if (id != desktopFile)
                    value += id + ";";
            *existing = mimeType + "=" + value;
        } else {
            // After the group's last entry, before any blank lines that
            // separate it from the next group.
            auto at = groupEnd;
            // The loop cannot step back over the header, so in a group that holds only blank lines
            // the entry lands directly below it.
            while (at != std::next(group) && Trimmed(*std::prev(at)).empty())
                --at;
            lines.insert(at, entry);
        }
    }

    std::string text;
    // Every line gets a newline, so a text that lacked the final one gains it.
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

afx::ShellRegistrationResult afx::RegisterShellFileTypes(const ShellFileTypeInfo& info)
{
    ShellRegistrationResult result;
    const std::string desktopFile = info.desktopId + ".desktop";
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Without an id or either folder nothing is touched, and the result keeps its initial values.
    if (info.desktopId.empty() || dataHome.isEmpty() || configHome.isEmpty())
        return result;

    // Decided before the entry is written: once it exists, a query may
    // answer with it although the user never chose it. Where the lists
    // already name the entry for the main type, the user's choice is known
    // and the query is not run.
    bool listedAsOurs = false;
    // Aliases are checked as well: another program listed for audio/wav keeps this one from being
    // made the default for audio/x-wav.
    for (const std::string& type : info.mimeTypes) {
        const std::string listed = ListedDefaultApplication(type);
        if (!listed.empty() && listed != desktopFile) {
            result.existingDefault = listed;
            break;
        }
        // Only the main type counts here, since it is the one that the query asks about and that
        // the default is set for.
        if (type == info.mimeTypes.front())
            listedAsOurs = listed == desktopFile;
    }
    // The query can find a default that the lists do not name, but it starts a process and waits
    // for it, so it runs only when they leave the question open.
    if (result.existingDefault.empty() && !info.mimeTypes.empty() && !listedAsOurs) {
        const std::string queried = QueriedDefaultApplication(info.mimeTypes.front());
        if (!queried.empty() && queried != desktopFile)
            result.existingDefault = queried;
    }

    ShellFileTypeInfo entryInfo = info;
    if (entryInfo.programPath.empty())
        entryInfo.programPath = QCoreApplication::applicationFilePath().toStdString();

    const QString themeDir = dataHome + QStringLiteral("/icons/hicolor");
    const std::string documentIconName = DocumentIconName(info);
    // A failed icon is only recorded; the entry is written all the same.
    result.iconsInstalled = InstallIcon(themeDir, "mimetypes", documentIconName, info.documentIcon);
    std::string entryIconName = documentIconName;
    // The entry names the application icon only when every size of it is in place; otherwise it
    // stays with the document icon.
    if (!info.applicationIcon.empty() && InstallIcon(themeDir, "apps", info.desktopId, info.applicationIcon))
        entryIconName = info.desktopId;

    const QString applicationsDir = dataHome + QStringLiteral("/applications");
    const FileUpdate entry = UpdateFile(applicationsDir + u'/' + ToQString(desktopFile),
                                        QByteArray::fromStdString(DesktopEntryText(entryInfo, entryIconName)));
    result.entryWritten = entry != FileUpdate::Failed;
    // The refresh runs only after the entry was really rewritten, so databaseRefreshed stays false
    // on a start that changed nothing.
    result.databaseRefreshed = entry == FileUpdate::Written && RefreshDesktopDatabase(applicationsDir);

    // The default comes last and depends on the entry, since mimeapps.list would otherwise name a
    // desktop file that may not exist.
    if (result.entryWritten && result.existingDefault.empty() && !info.mimeTypes.empty()) {
        const QString mimeappsPath = configHome + QStringLiteral("/mimeapps.list");
        const std::string before = ReadText(mimeappsPath);
        const std::string after = WithDefaultApplication(before, info.mimeTypes.front(), desktopFile);
        // Unchanged counts as success, so defaultSet is also true when the program was already
        // first in the list.
        result.defaultSet = UpdateFile(mimeappsPath, QByteArray::fromStdString(after)) != FileUpdate::Failed;
    }
    return result;
}
