/*
 * Checks the recent file list from the inside out: the functions that shorten a path and number a
 * menu line, then the order of entries in CRecentFileList, then its storage in the profile file.
 * The storage tests let the list write and QSettings read, or the reverse, so that both must agree
 * on one format. Later tests put the profile into awkward states, such as a FIFO, a link, a size
 * limit or two writers at once. HOME and XDG_CONFIG_HOME must be set, and SetUp deletes the
 * program's settings folder below the latter.
 */
#include "files/pathnames.h"
#include "platform/afx/recentfilelist.h"
#include "tests/desktop/test_files.h"

#include <QSettings>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <iterator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// One row of the table: a path, and the text AbbreviatePath must give for it at the limit
// kRecentFileDisplayLength.
struct ShorteningCase {
    const char* path;
    const char* shown;
};

class PathShortening : public ::testing::TestWithParam<ShorteningCase> {};

TEST_P(PathShortening, KeepsRootFirstFolderAndNameWithinThirtyCharacters)
{
    const auto& [path, shown] = GetParam();
    const std::string abbreviated = afx::AbbreviatePath(path, afx::kRecentFileDisplayLength);
    EXPECT_EQ(abbreviated, shown);
    // The limit binds the result only where the name itself fits. The last row's name has 36
    // characters and is expected whole, so it is exempt here.
    if (afx::DisplayLength(files::FileNameOf(path)) <= afx::kRecentFileDisplayLength) {
        EXPECT_LE(afx::DisplayLength(abbreviated), afx::kRecentFileDisplayLength);
    }
}

// The trailing folders are counted like this: "/home/.../long/file.wav" takes 5 + 4 + 5 + 9 = 23
// characters, and "/samples" would add 8 to make 31, one too many. In the last row with umlauts
// the shortened text has exactly 30 characters.
INSTANTIATE_TEST_SUITE_P(
    Table, PathShortening,
    ::testing::Values(ShorteningCase{"/home/ann/a.wav", "/home/ann/a.wav"},
                      // Exactly 30 characters fits; 31 does not.
                      ShorteningCase{"/home/abcdefghij/klmnopq/x.wav", "/home/abcdefghij/klmnopq/x.wav"},
                      ShorteningCase{"/home/abcdefghij/klmnopqr/x.wav", "/home/.../klmnopqr/x.wav"},
                      // As many trailing folders as fit are kept.
                      ShorteningCase{"/home/user/music/samples/long/file.wav", "/home/.../long/file.wav"},
                      ShorteningCase{"/home/a/b/averyveryverylongfolder/n.wav", "/home/.../n.wav"},
                      // Characters, not bytes, are counted: 30 characters in 35 bytes fit.
                      ShorteningCase{"/home/ännä/müsik/grüß/xyzä.wav", "/home/ännä/müsik/grüß/xyzä.wav"},
                      ShorteningCase{"/home/ännä/müsik/grüße/xyzä.wav", "/home/.../müsik/grüße/xyzä.wav"},
                      // When "head/.../name" cannot fit, the name alone; a name longer
                      // than the limit is never cut.
                      ShorteningCase{"/averyverylongfirstfolder/x/twenty-character.wav", "twenty-character.wav"},
                      ShorteningCase{"/abcdefghijklmnop/qrstuvwxyz0123.wav", "qrstuvwxyz0123.wav"},
                      ShorteningCase{"/home/u/a-name-of-thirty-five-characters.wav",
                                     "a-name-of-thirty-five-characters.wav"}));

// The third argument turns off the fallback that the table's last row relies on: the same name is
// shown whole there and gives an empty text here.
TEST(PathShortening, NameTooLongGivesNothingWhenTheNameIsNotRequired)
{
    EXPECT_EQ(afx::AbbreviatePath("/home/u/a-name-of-thirty-five-characters.wav", 30, false), "");
}

// The current folder is a parameter of each row, so the test never has to change the folder of the
// process.
struct DisplayCase {
    const char* path;
    const char* currentDir;
    const char* shown;
};

class RecentDisplayName : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(RecentDisplayName, ShowsNameAloneOnlyForFilesInTheCurrentFolder)
{
    const auto& [path, currentDir, shown] = GetParam();
    EXPECT_EQ(afx::RecentFileDisplayName(path, currentDir), shown);
}

// The current folder may be given with or without a slash at its end, and the root, which is
// nothing but a slash, has to work too. A file in a subfolder keeps its full path, shortened if
// need be: "/home/ann/music/one/two/three/a.wav" has 35 characters and becomes 29.
INSTANTIATE_TEST_SUITE_P(
    Table, RecentDisplayName,
    ::testing::Values(
        DisplayCase{"/home/ann/music/a.wav", "/home/ann/music", "a.wav"},
        DisplayCase{"/home/ann/music/a.wav", "/home/ann/music/", "a.wav"}, DisplayCase{"/a.wav", "/", "a.wav"},
        DisplayCase{"/home/ann/music/sub/a.wav", "/home/ann/music", "/home/ann/music/sub/a.wav"},
        DisplayCase{"/home/ann/a.wav", "/home/ann/music", "/home/ann/a.wav"},
        // A folder whose name merely starts with the current one.
        DisplayCase{"/home/ann/musicbox/a.wav", "/home/ann/music", "/home/ann/musicbox/a.wav"},
        DisplayCase{"/home/ann/music/one/two/three/a.wav", "/home/ann/music", "/home/.../one/two/three/a.wav"},
        DisplayCase{"/srv/a-name-of-thirty-five-characters.wav", "/srv", "a-name-of-thirty-five-characters.wav"}));

// The index counts from 0, the number shown from 1. In a menu text a single ampersand marks the
// mnemonic, so only the one before the number may stay single; two in a name become four.
TEST(RecentFileMenuText, NumbersEntriesAsMnemonicsAndDoublesAmpersands)
{
    EXPECT_EQ(afx::RecentFileMenuText(0, "a.wav"), "&1 a.wav");
    EXPECT_EQ(afx::RecentFileMenuText(3, "/home/.../b.wav"), "&4 /home/.../b.wav");
    EXPECT_EQ(afx::RecentFileMenuText(1, "Tom & Jerry &&.wav"), "&2 Tom && Jerry &&&&.wav");
}

// A list of four kept under the program's profile, with real files in a
// folder of the test's own.
class RecentFileListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Canonical, because the list keeps the resolved path of a file: if HOME led through a
        // link, the entries would not match what File() gives.
        m_dir = fs::canonical(std::getenv("HOME")) / "recent";
        fs::create_directories(m_dir);
        for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"})
            std::ofstream(m_dir / name) << "RIFF";
        // Entries stored by an earlier test would be read or merged into this one's list, so each
        // test starts without a settings folder.
        fs::remove_all(fs::path(std::getenv("XDG_CONFIG_HOME")) / kOrganization);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string File(const char* name) const { return (m_dir / name).string(); }
    // Each call gives a separate, empty list on the same profile. Nothing is read until ReadList,
    // so a second list shows what the first one really stored.
    static CRecentFileList MakeList()
    {
        return CRecentFileList({kOrganization, kApplication}, 57616, "Recent File List", "File%d", 4);
    }
    // GetSize is the number of places, not of files: a list holding two files gives four strings,
    // the last two empty. Expectations therefore spell out the empty places.
    static std::vector<std::string> Entries(const CRecentFileList& list)
    {
        std::vector<std::string> entries;
        for (int i = 0; i < list.GetSize(); ++i)
            entries.push_back(list[i]);
        return entries;
    }

    // These names also form the path of the profile, "Brackwell/Corvale.conf". ProfileFile() and
    // the test of writing and reading spell that path out themselves and must change along with
    // them.
    static constexpr const char* kOrganization = "Brackwell";
    static constexpr const char* kApplication = "Corvale";
    fs::path m_dir;
};

TEST_F(RecentFileListTest, NewestFirstReopenedMovesToTopOldestFallsOff)
{
    CRecentFileList list = MakeList();
    ASSERT_EQ(list.GetSize(), 4);
    EXPECT_EQ(list.GetCount(), 0);

    list.Add(File("a.wav"));
    list.Add(File("b.wav"));
    list.Add(File("c.wav"));
    EXPECT_EQ(Entries(list), (std::vector<std::string>{File("c.wav"), File("b.wav"), File("a.wav"), ""}));

    // Reopening takes no further place: a.wav goes from third to first, and the two others move
    // down.
    list.Add(File("a.wav"));
    EXPECT_EQ(Entries(list), (std::vector<std::string>{File("a.wav"), File("c.wav"), File("b.wav"), ""}));

    // Two more files make five for four places. b.wav falls off, not a.wav, though a.wav was added
    // first: reopening made it newer.
    list.Add(File("d.wav"));
    list.Add(File("e.wav"));
    EXPECT_EQ(Entries(list), (std::vector<std::string>{File("e.wav"), File("d.wav"), File("a.wav"), File("c.wav")}));
}

TEST_F(RecentFileListTest, SameFileByAnotherSpellingIsOneEntry)
{
    // The folder has to exist, or the file system could not follow "sub/..".
    fs::create_directory(m_dir / "sub");
    // The link points back at the folder it lies in. TearDown can still delete the folder, as
    // remove_all removes a link without following it.
    fs::create_symlink(m_dir, m_dir / "link");
    CRecentFileList list = MakeList();
    list.Add(File("a.wav"));
    list.Add((m_dir / "sub" / ".." / "a.wav").string());
    list.Add((m_dir / "link" / "a.wav").string());
    // The last spelling added went through the link, yet the entry is the resolved path.
    EXPECT_EQ(Entries(list), (std::vector<std::string>{File("a.wav"), "", "", ""}));
}

TEST_F(RecentFileListTest, RemoveMovesLaterEntriesUp)
{
    CRecentFileList list = MakeList();
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"})
        list.Add(File(name));
    // The list is d, c, b, a at this point, so index 1 is c.wav.
    list.Remove(1);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{File("d.wav"), File("b.wav"), File("a.wav"), ""}));
    // Indexes on either side of the range 0 to 3 change nothing.
    list.Remove(4);
    list.Remove(-1);
    EXPECT_EQ(list.GetCount(), 3);
    list.Remove(2);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{File("d.wav"), File("b.wav"), "", ""}));
}

TEST_F(RecentFileListTest, MenuTextUsesTheCurrentFolder)
{
    CRecentFileList list = MakeList();
    list.Add(File("a.wav"));
    EXPECT_EQ(list.MenuText(0, m_dir.string()), "&1 a.wav");
    // The length of this path depends on HOME, so the expected text is built with the two
    // functions that the tests above check on fixed paths.
    EXPECT_EQ(list.MenuText(0, "/"), afx::RecentFileMenuText(0, afx::AbbreviatePath(File("a.wav"), 30)));
    // An empty place gives no text at all, not a bare number.
    EXPECT_EQ(list.MenuText(1, m_dir.string()), "");
}

TEST_F(RecentFileListTest, WriteAndReadThroughTheProfile)
{
    CRecentFileList list = MakeList();
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"})
        list.Add(File(name));
    list.WriteList();

    {
        QSettings settings(kOrganization, kApplication);
        EXPECT_EQ(settings.value("Recent File List/File1").toString().toStdString(), File("d.wav"));
        // The file added first is the oldest and has the highest number.
        EXPECT_EQ(settings.value("Recent File List/File4").toString().toStdString(), File("a.wav"));
    }
    EXPECT_TRUE(fs::exists(fs::path(std::getenv("XDG_CONFIG_HOME")) / "Brackwell" / "Corvale.conf"));

    CRecentFileList reread = MakeList();
    reread.ReadList();
    EXPECT_EQ(Entries(reread), Entries(list));

    // A shorter list stored later leaves no stale entries behind.
    reread.Remove(0);
    reread.Remove(0);
    // The profile still holds the two removed entries when this list is stored. Storing merges
    // with what is there, but must not bring back what this list has read and then removed.
    reread.WriteList();
    QSettings settings(kOrganization, kApplication);
    settings.beginGroup("Recent File List");
    EXPECT_EQ(settings.childKeys(), (QStringList{"File1", "File2"}));
}

TEST_F(RecentFileListTest, ReadSkipsGapsInTheStoredList)
{
    {
        QSettings settings(kOrganization, kApplication);
        settings.setValue("Recent File List/File2", QString::fromStdString(File("b.wav")));
        settings.setValue("Recent File List/File4", QString::fromStdString(File("d.wav")));
    }
    CRecentFileList list = MakeList();
    list.ReadList();
    // Reading goes on past the absent File1 and File3, and the entries found close up in the order
    // of their numbers.
    EXPECT_EQ(Entries(list), (std::vector<std::string>{File("b.wav"), File("d.wav"), "", ""}));
}

// The file QSettings uses on Unix for this organization and application. Tests reach the file
// itself through this path, to compare its bytes or to put something else in its place.
fs::path ProfileFile()
{
    return fs::path(std::getenv("XDG_CONFIG_HOME")) / "Brackwell" / "Corvale.conf";
}

// Paths that need the profile format's quoting and escapes, and one that
// is not text at all.
const std::vector<std::string> kAwkwardPaths = {
    "/music/plain.wav",
    "/music/ leading and trailing .wav ",
    "/music/a,b;c=d.wav",
    "/music/quote\"back\\slash.wav",
    "/music/caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac.wav",
    "/music/tab\tnew\nline.wav",
    "/music/@at.wav",
    "/music/bytes\xff\xfe"
    "1.wav",
};

TEST_F(RecentFileListTest, TheProfileStaysReadableByQSettingsBothWays)
{
    CRecentFileList written = MakeList();
    // The list has four places, so the eight paths go through in two batches, 0 to 3 and 4 to 7.
    // The table's size must stay a multiple of four, since the inner loop takes four each time.
    for (std::size_t first = 0; first < kAwkwardPaths.size(); first += 4) {
        written = MakeList();
        // The test creates none of these files: adding and storing a path must not depend on the
        // file being there.
        for (std::size_t i = first; i < first + 4; ++i)
            written.Add(kAwkwardPaths[i]);
        ASSERT_TRUE(written.WriteList());
        QSettings settings(kOrganization, kApplication);
        // Compared as bytes, because a path that is not valid UTF-8 would not survive being turned
        // into a QString.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File%1").arg(i + 1)).toByteArray().toStdString(),
                      written[i]);
    }

    // Now the other direction. The old profile goes first, so that the list can only read what
    // QSettings wrote.
    fs::remove(ProfileFile());
    {
        QSettings settings(kOrganization, kApplication);
        settings.setValue("Other/Key", "kept");
        for (std::size_t i = 0; i < 4; ++i) {
            const std::string& path = kAwkwardPaths[i + 4];
            // QString replaces bytes that are not UTF-8. A path that comes back unchanged is
            // stored as a string, and the one that does not as a QByteArray, so the list has to
            // read both forms.
            const QString text = QString::fromStdString(path);
            settings.setValue(QStringLiteral("Recent File List/File%1").arg(i + 1),
                              text.toStdString() == path ? QVariant(text) : QVariant(QByteArray::fromStdString(path)));
        }
    }
    CRecentFileList read = MakeList();
    read.ReadList();
    EXPECT_EQ(Entries(read), std::vector<std::string>(kAwkwardPaths.begin() + 4, kAwkwardPaths.end()));

    // The list now rewrites a file that QSettings made: the foreign key has to survive, and path 5
    // moves up from File2 to File1.
    read.Remove(0);
    ASSERT_TRUE(read.WriteList());
    QSettings settings(kOrganization, kApplication);
    EXPECT_EQ(settings.value("Other/Key").toString(), "kept");
    EXPECT_EQ(settings.value("Recent File List/File1").toByteArray().toStdString(), kAwkwardPaths[5]);
}

// The kernel refuses part of the write, as a nearly full disk does: a
// file size limit (RLIMIT_FSIZE) shorter than the new profile.
class FileSizeLimit {
public:
    // Lowers the soft limit only. An ordinary process cannot raise a hard limit again, and the
    // destructor has to restore the old state. The limit covers every file the process writes
    // meanwhile, so the scope should hold nothing but the write under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // A write beyond the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored the write fails with an error instead, which WriteList can report.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_saved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes before the old handler returns, so that no write can meet the limit while the
    // signal is deadly again.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

TEST_F(RecentFileListTest, AWriteThatCannotCompleteLeavesTheOldProfileAndKeepsTheList)
{
    // An old profile of 11 KB with settings of its own besides the list.
    {
        QSettings settings(kOrganization, kApplication);
        for (int i = 0; i < 300; ++i)
            settings.setValue(QStringLiteral("Other/Key%1").arg(i),
                              QStringLiteral("value %1 of the other settings").arg(i));
        settings.setValue("Recent File List/File1", QString::fromStdString(File("a.wav")));
    }
    const std::string before = desktoptest::ReadText(ProfileFile());
    // The limit set below must lie inside the file, or the write would fit and the test would show
    // nothing.
    ASSERT_GT(before.size(), 8192u);

    CRecentFileList list = MakeList();
    list.ReadList();
    list.Add(File("b.wav"));
    list.Add(File("c.wav"));
    {
        // The limit ends with this block, since the second WriteList further down has to succeed.
        const FileSizeLimit limit(8192);
        EXPECT_FALSE(list.WriteList());
    }
    EXPECT_EQ(desktoptest::ReadText(ProfileFile()), before);
    std::vector<std::string> left;
    for (const auto& item : fs::directory_iterator(ProfileFile().parent_path()))
        left.push_back(item.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Corvale.conf"}) << "no temporary left";

    // The failed save must not have cost the list its changes: the same object now stores all
    // three entries.
    ASSERT_TRUE(list.WriteList());
    CRecentFileList reread = MakeList();
    reread.ReadList();
    EXPECT_EQ(Entries(reread), (std::vector<std::string>{File("c.wav"), File("b.wav"), File("a.wav"), ""}));
    EXPECT_EQ(QSettings(kOrganization, kApplication).value("Other/Key299").toString(),
              "value 299 of the other settings");
}

TEST_F(RecentFileListTest, AFifoOrFolderAsTheProfileIsNeitherWaitedOnNorReplaced)
{
    fs::create_directories(ProfileFile().parent_path());
    // An ordinary open of a FIFO for reading blocks until a writer opens it, so a read that does
    // not allow for this would hang the test here.
    ASSERT_EQ(::mkfifo(ProfileFile().c_str(), 0600), 0);
    CRecentFileList list = MakeList();
    // Added only so that the read can be seen to empty the list: ReadList replaces the entries
    // even when the profile gives none.
    list.Add(File("a.wav"));
    list.ReadList(); // returns at once: no writer will ever come
    EXPECT_EQ(list.GetCount(), 0);
    list.Add(File("a.wav"));
    EXPECT_FALSE(list.WriteList());
    // Renaming a finished file over the profile would turn the FIFO into a regular file, so the
    // save has to refuse before that step.
    EXPECT_TRUE(fs::is_fifo(ProfileFile()));

    fs::remove(ProfileFile());
    fs::create_directory(ProfileFile());
    list.ReadList();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.WriteList());
}

TEST_F(RecentFileListTest, ALinkedProfileKeepsItsLink)
{
    const fs::path target = m_dir / "dotfiles" / "Corvale.conf";
    fs::create_directories(target.parent_path());
    std::ofstream(target) << "[Other]\nKey=kept\n";
    fs::create_directories(ProfileFile().parent_path());
    fs::create_symlink(target, ProfileFile());
    CRecentFileList list = MakeList();
    list.Add(File("a.wav"));
    ASSERT_TRUE(list.WriteList());
    // A rename over the link would put a plain file in its place and leave the target with the old
    // settings. The new content has to arrive in the target.
    EXPECT_TRUE(fs::is_symlink(ProfileFile()));
    // The text already there stays as it is, and the new group follows after a blank line, with
    // the spaces of its name written as "%20" as QSettings does.
    EXPECT_EQ(desktoptest::ReadText(target),
              "[Other]\nKey=kept\n\n[Recent%20File%20List]\nFile1=" + File("a.wav") + "\n");
}

TEST_F(RecentFileListTest, AnEntryLongerThanAnyPathIsIgnored)
{
    {
        QSettings settings(kOrganization, kApplication);
        // On Linux PATH_MAX includes the closing null, so the longest path has PATH_MAX - 1
        // characters and this value is over the limit however it is counted.
        settings.setValue("Recent File List/File1", QString(PATH_MAX + 1, u'a'));
        settings.setValue("Recent File List/File2", QString::fromStdString(File("b.wav")));
    }
    CRecentFileList list = MakeList();
    list.ReadList();
    EXPECT_EQ(Entries(list), (std::vector<std::string>{File("b.wav"), "", "", ""}));
}

} // namespace

namespace {

namespace fs = std::filesystem;

// The same folder, files and fresh settings as the fixture above, for tests that look more closely
// at the profile file.
class ProfileFileTest : public RecentFileListTest {};

// Values are stored and read back byte for byte: white space that is not
// ASCII (an ideographic or no-break space) belongs to the value, and
// QSettings reads the same.
TEST_F(ProfileFileTest, UnicodeWhiteSpaceAtEitherEndIsPartOfTheValue)
{
    const std::vector<std::string> paths = {
        "/music/tone.wav\xe3\x80\x80",
        "/music/tone.wav\xc2\xa0",
        "/music/\xe3\x80\x80tone.wav",
        "/music/tone.wav\xe2\x80\x83\xe3\x80\x80",
    };
    CRecentFileList written = MakeList();
    // Added back to front, because the newest comes first: the entries then stand in the order of
    // the table and paths[0] becomes File1. The four paths fill the list, so no empty places
    // follow.
    for (auto path = paths.rbegin(); path != paths.rend(); ++path)
        written.Add(*path);
    ASSERT_TRUE(written.WriteList());
    CRecentFileList read = MakeList();
    read.ReadList();
    EXPECT_EQ(Entries(read), paths);
    QSettings settings(kOrganization, kApplication);
    EXPECT_EQ(settings.value("Recent File List/File1").toString().toStdString(), paths[0]);
}

// An editor's byte-order mark in front of the first group: the group is
// read, and replaced where it is rather than appended again.
TEST_F(ProfileFileTest, AByteOrderMarkInFrontOfTheGroupIsReadAsTheSameGroup)
{
    // SetUp has removed this folder, and an ofstream does not create one.
    fs::create_directories(ProfileFile().parent_path());
    std::ofstream(ProfileFile()) << "\xEF\xBB\xBF[Recent%20File%20List]\nFile1=" << File("a.wav")
                                 << "\n\n[Other]\nKey=kept\n";
    CRecentFileList list = MakeList();
    list.ReadList();
    EXPECT_EQ(Entries(list), (std::vector<std::string>{File("a.wav"), "", "", ""}));
    list.Add(File("b.wav"));
    ASSERT_TRUE(list.WriteList());
    // The whole file is compared, so a second group at the end, a lost mark or a change to [Other]
    // would all show.
    EXPECT_EQ(desktoptest::ReadText(ProfileFile()), "\xEF\xBB\xBF[Recent%20File%20List]\nFile1=" + File("b.wav") +
                                                        "\nFile2=" + File("a.wav") + "\n\n[Other]\nKey=kept\n");
}

// A link into a folder that does not exist (a dotfile folder not mounted):
// no folder is made through it; the profile is written where it belongs.
TEST_F(ProfileFileTest, ALinkIntoAMissingFolderMakesNoFolderThere)
{
    const fs::path missing = m_dir / "nonexistent" / "dir";
    fs::create_directories(ProfileFile().parent_path());
    fs::create_symlink(missing / "x.conf", ProfileFile());
    CRecentFileList list = MakeList();
    list.Add(File("a.wav"));
    ASSERT_TRUE(list.WriteList());
    EXPECT_FALSE(fs::exists(m_dir / "nonexistent")) << "a folder was made through the link";
    // symlink_status does not follow links, so this shows that a regular file has taken the place
    // of the link itself. A link whose target can be written is kept instead, as
    // ALinkedProfileKeepsItsLink checks.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(ProfileFile())));
    CRecentFileList read = MakeList();
    read.ReadList();
    EXPECT_EQ(read[0], File("a.wav"));

    // The folder of the settings themselves a dangling link: nothing made.
    fs::remove_all(ProfileFile().parent_path());
    fs::create_symlink(missing, ProfileFile().parent_path());
    // With the settings folder itself leading nowhere there is no place for the profile, so the
    // save has to fail rather than create the folders.
    EXPECT_FALSE(list.WriteList());
    EXPECT_FALSE(fs::exists(m_dir / "nonexistent"));
}

// What a save killed midway left beside the profile goes at the next read;
// a save in progress (its temporary locked by a live writer) and files that
// merely look alike stay.
TEST_F(ProfileFileTest, ReadingRemovesTemporariesOnlyOfSavesThatWereKilled)
{
    fs::create_directories(ProfileFile().parent_path());
    const fs::path folder = ProfileFile().parent_path();
    // A temporary is named after the profile with a dot and six characters. "bak" has three and
    // "a1B2c" five, and "Other.conf" is another profile, so these three must stay.
    for (const char* name : {"Corvale.conf.a1B2c3", "Corvale.conf.ZZZZZZ", "Corvale.conf.live00", "Corvale.conf.bak",
                             "Corvale.conf.a1B2c", "Other.conf.a1B2c3"})
        std::ofstream(folder / name) << std::string(2 << 20, 'x');
    // An flock lock belongs to the open file, not to the process, so a lock tried through another
    // descriptor conflicts with this one even within the test. The descriptor must stay open until
    // the list has read, as closing it gives up the lock.
    const int live = ::open((folder / "Corvale.conf.live00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    CRecentFileList list = MakeList();
    list.ReadList();
    std::vector<std::string> left;
    for (const auto& item : fs::directory_iterator(folder))
        left.push_back(item.path().filename().string());
    // A directory is listed in no fixed order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Corvale.conf.a1B2c", "Corvale.conf.bak", "Corvale.conf.live00",
                                              "Other.conf.a1B2c3"}));
    ::close(live);
}

// Two instances that read the same list, each open a file of their own and
// store the list: both files are in it, whichever stored last.
TEST_F(ProfileFileTest, TwoInstancesStoringTheirListsKeepEachOthersEntries)
{
    CRecentFileList before = MakeList();
    before.Add(File("a.wav"));
    before.Add(File("b.wav"));
    ASSERT_TRUE(before.WriteList());

    CRecentFileList first = MakeList();
    CRecentFileList second = MakeList();
    first.ReadList();
    second.ReadList();
    first.Add(File("c.wav"));
    second.Add(File("d.wav"));
    // The second list is d, b, a here, so index 2 is a.wav.
    second.Remove(2); // a.wav, which failed to open in the second
    ASSERT_TRUE(first.WriteList());
    ASSERT_TRUE(second.WriteList());
    CRecentFileList read = MakeList();
    read.ReadList();
    // The profile held c, b, a when the second list was stored. Its own changes are applied to
    // that: d.wav goes in front, and a.wav, which it removed, goes out although the first list had
    // stored it again.
    EXPECT_EQ(Entries(read), (std::vector<std::string>{File("d.wav"), File("c.wav"), File("b.wav"), ""}));
    // Storing also brings the merged result into the list in memory, so the second now shows
    // c.wav, which it never opened.
    EXPECT_EQ(Entries(second), Entries(read));
}

// The same as processes ending at the same moment, many times: the read,
// merge and replace of one never interleaves with the other's.
TEST_F(ProfileFileTest, TwoProcessesEndingTogetherKeepBothEntries)
{
    constexpr int kRounds = 20;
    int complete = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Every other round starts with no settings folder at all.
        fs::remove_all(ProfileFile().parent_path());
        // In odd rounds both children change an existing profile that holds a.wav. In even rounds
        // they also compete to create the folder and the file.
        if (round % 2 == 1) {
            CRecentFileList start = MakeList();
            start.Add(File("a.wav"));
            ASSERT_TRUE(start.WriteList());
        }

        // The pipe is a starting gate, and no byte is ever written to it. A child's read returns
        // at end of file, once every write end is closed, so the parent's close releases both
        // children together. Each child closes its own copy first, or it would wait for itself.
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        for (const char* name : {"b.wav", "c.wav"}) {
            const pid_t child = ::fork();
            if (child == 0) {
                // Read before the gate opens, so that both children start from the same old list
                // and neither has seen the other's file.
                CRecentFileList list = MakeList();
                list.ReadList();
                list.Add(File(name));
                char byte;
                ::close(go[1]);
                (void)::read(go[0], &byte, 1);
                ::_exit(list.WriteList() ? 0 : 1);
            }
            children.push_back(child);
        }
        ::close(go[0]);
        ::close(go[1]);
        // Only now, with the parent's write end closed, can the children finish; waiting any
        // earlier would never end.
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            // A child ended by a signal counts as a failure, just like one whose WriteList
            // returned false.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        CRecentFileList read = MakeList();
        read.ReadList();
        const std::vector<std::string> entries = Entries(read);
        // Looked up by name, because the order of b.wav and c.wav depends on which child stored
        // last.
        const auto has = [&](const char* name) {
            return std::find(entries.begin(), entries.end(), File(name)) != entries.end();
        };
        // Adds 1 for a round with every expected entry and 0 otherwise; a.wav is asked for only in
        // odd rounds, where it was stored beforehand.
        complete += (round % 2 == 0 || has("a.wav")) && has("b.wav") && has("c.wav");
    }
    // Puts the number of complete rounds into the test report, which tells a rare loss from a
    // constant one.
    RecordProperty("rounds_with_every_entry", complete);
    EXPECT_EQ(complete, kRounds);
}

} // namespace
