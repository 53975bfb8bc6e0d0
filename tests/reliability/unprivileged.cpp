/*
 * Turns a root process into the user "nobody" for good, after giving that user the scratch folder.
 * The order matters: changing owners, groups and group id needs root's rights, so the user id goes
 * last. Each step that fails ends the sequence with a text saying which one it was.
 */
#include "tests/reliability/unprivileged.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace reliability {

namespace {

std::string Failed(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

bool HandOver(const std::filesystem::path& folder, uid_t uid, gid_t gid)
{
    // lchown changes a symbolic link itself, not its target, so nothing outside the folder changes
    // owner through a link.
    if (lchown(folder.c_str(), uid, gid) != 0)
        return false;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
        if (lchown(entry->path().c_str(), uid, gid) != 0)
            return false;
    // A failure to open or advance the iterator also ends the loop, so the error code tells that
    // from a finished walk.
    return !error;
}

} // namespace

std::string BecomeUnprivileged()
{
    if (geteuid() != 0)
        return {};
    const passwd* nobody = getpwnam("nobody");
    if (!nobody)
        return "there is no user named nobody";
    const char* scratch = std::getenv("CORVALE_TEST_SCRATCH");
    if (!scratch)
        return "CORVALE_TEST_SCRATCH is not set (run the test through run-isolated.sh)";
    if (!HandOver(scratch, nobody->pw_uid, nobody->pw_gid))
        return Failed("handing the scratch folder over");
    // Drops root's supplementary groups, which would otherwise still grant access after the ids
    // change.
    if (setgroups(0, nullptr) != 0)
        return Failed("setgroups");
    if (setresgid(nobody->pw_gid, nobody->pw_gid, nobody->pw_gid) != 0)
        return Failed("setresgid");
    // Sets the real, effective and saved ids alike, so no saved root id is left to switch back to.
    if (setresuid(nobody->pw_uid, nobody->pw_uid, nobody->pw_uid) != 0)
        return Failed("setresuid");
    return {};
}

} // namespace reliability
