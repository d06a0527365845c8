#include "platform/save_location.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Linux follows at most this many symbolic links in one lookup.
constexpr int kMaxLinks = 40;

// A sticky folder that every user may write: only an entry's owner (or the folder's) may
// remove or rename it, but anyone may plant a name in it.
bool IsSharedFolder(const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

// The protected_symlinks rule: a link in a shared folder is followed only when it belongs to
// the user or to the folder's owner.
bool MayFollow(const std::filesystem::path& link, const struct stat& info) {
    if (info.st_uid == ::geteuid())
        return true;
    const std::filesystem::path parent = link.has_parent_path() ? link.parent_path() : ".";
    struct stat folder {};
    if (::stat(parent.c_str(), &folder) != 0)
        return false;
    return !IsSharedFolder(folder) || info.st_uid == folder.st_uid;
}

// Whether the effective user may write `name` in `folder` (W_OK, or W_OK | X_OK for a folder).
// The system lets root write anything; root is still refused what has no write bit at all.
bool MayWrite(int folder, const char* name, const struct stat& info, int how) {
    return ::faccessat(folder, name, how, AT_EACCESS) == 0 &&
           (::geteuid() != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0);
}

// Opens `folder`, a path that EndOfLinks found free of links, as a path; a link put in it since
// is not followed where the system can tell (Linux 5.6 on, where a sandbox lets openat2
// through; some refuse it with EPERM); -1 on failure.
int OpenFolderWithoutLinks(const std::string& folder) {
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, folder.c_str(), &how, sizeof how);
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
        return static_cast<int>(fd);
    return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

std::optional<std::string> EndOfLinks(const std::string& path) {
    // Each name of the path in turn, as the system looks it up: `resolved` holds no link, and a
    // link's text goes before the names that are still to come.
    std::filesystem::path resolved = path.starts_with('/') ? "/" : "";
    std::vector<std::string> pending;  // the names to come, the next one last
    const auto push = [&pending](const std::filesystem::path& names) {
        std::vector<std::string> parts;
        for (const std::filesystem::path& name : names.relative_path())
            parts.push_back(name.string());
        pending.insert(pending.end(), parts.rbegin(), parts.rend());
    };
    push(path);
    int followed = 0;
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            if (resolved.empty() || resolved.filename() == "..")
                resolved /= "..";
            else if (resolved != "/")
                resolved = resolved.parent_path();
            continue;
        }
        const std::filesystem::path next = resolved / name;
        struct stat info {};
        std::error_code error;
        const std::filesystem::path text =
            ::lstat(next.c_str(), &info) == 0 && S_ISLNK(info.st_mode)
                ? std::filesystem::read_symlink(next, error)
                : std::filesystem::path();
        if (text.empty() || error) {
            resolved = next;  // no link (perhaps no file yet): the save looks at it itself
            continue;
        }
        if (++followed > kMaxLinks || !MayFollow(next, info))
            return std::nullopt;
        if (text.is_absolute())
            resolved = "/";
        push(text);
    }
    return resolved.empty() ? std::string(".") : resolved.string();
}

SaveLocation::~SaveLocation() {
    if (folder >= 0)
        ::close(folder);
}

bool LocateSave(const std::string& path, SaveLocation& target) {
    const std::optional<std::filesystem::path> end =
        path.ends_with('/') ? std::nullopt : EndOfLinks(path);
    if (!end)
        return false;
    target.name = end->filename().string();
    if (target.name.empty() || target.name == "." || target.name == "..")
        return false;
    std::string folder = end->parent_path().string();
    target.folderPath = folder.empty() ? std::string(".") : std::move(folder);
    target.folder = OpenFolderWithoutLinks(target.folderPath);
    struct stat folderInfo {};
    if (target.folder < 0 || ::fstat(target.folder, &folderInfo) != 0 ||
        !MayWrite(target.folder, ".", folderInfo, W_OK | X_OK)) {
        return false;
    }
    target.exists =
        ::fstatat(target.folder, target.name.c_str(), &target.existing, AT_SYMLINK_NOFOLLOW) == 0;
    // A name too long for the file system, or a target that cannot be looked at, is refused;
    // so is anything but a regular file (a link here appeared after the chain was followed).
    if (!target.exists)
        return errno == ENOENT;
    return S_ISREG(target.existing.st_mode) &&
           MayWrite(target.folder, target.name.c_str(), target.existing, W_OK) &&
           (!IsSharedFolder(folderInfo) || target.existing.st_uid == ::geteuid());
}

}  // namespace platform
