#include "platform/save_location.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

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

}  // namespace

std::optional<std::string> EndOfLinks(const std::string& path) {
    std::filesystem::path current(path);
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current.string();
        if (!MayFollow(current, info))
            return std::nullopt;
        std::error_code error;
        const std::filesystem::path text = std::filesystem::read_symlink(current, error);
        if (error)
            return current.string();
        current = current.parent_path() / text;  // an absolute text replaces the whole path
    }
    return std::nullopt;
}

SaveLocation::~SaveLocation() {
    if (folder >= 0)
        ::close(folder);
}

bool LocateSave(const std::string& path, SaveLocation& target) {
    const std::optional<std::filesystem::path> end = EndOfLinks(path);
    if (!end)
        return false;
    target.name = end->filename().string();
    if (target.name.empty() || target.name == "." || target.name == "..")
        return false;
    std::string folder = end->parent_path().string();
    target.folderPath = folder.empty() ? std::string(".") : std::move(folder);
    target.folder = ::open(target.folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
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
