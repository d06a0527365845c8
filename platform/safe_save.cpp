#include "platform/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/save_location.h"
#include "platform/save_temporaries.h"

namespace platform {
namespace {

// Tries this many fresh names before giving up on making a temporary file.
constexpr int kNameAttempts = 100;

// What the new file gets before it replaces its target.
struct Permissions {
    mode_t mode = 0;
    std::optional<std::pair<uid_t, gid_t>> owner;  // the old file's; none: the saving user's
};

// The mode a file made new gets: 0666 less this process's umask, read without changing it
// (changing it would race with other threads).
mode_t NewFileMode() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with("Umask:"))
            continue;
        const std::size_t start = line.find_first_not_of(" \t", 6);
        unsigned mask = 0;
        if (start != std::string::npos &&
            std::from_chars(line.data() + start, line.data() + line.size(), mask, 8).ec ==
                std::errc()) {
            return static_cast<mode_t>(0666 & ~mask);
        }
    }
    return 0644;
}

Permissions PermissionsOf(const SaveLocation& target) {
    if (!target.exists)
        return {NewFileMode(), std::nullopt};
    return {static_cast<mode_t>(target.existing.st_mode & 07777),
            std::pair{target.existing.st_uid, target.existing.st_gid}};
}

// Creates a new file under a fresh temporary name, never through a link, where the file system
// offers no unnamed files; -1 on failure.
int CreateNamed(int folder, const std::string& name, std::string& created) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = TemporaryNameOf(name, ".tmp");
        if (candidate.empty())
            return -1;
        const int fd = ::openat(folder, candidate.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            created = candidate;
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the unnamed file `fd` a fresh temporary name; false when it cannot be linked. Linux
// links no file over an existing name (nor through a link there), so the rename that follows
// replaces the target.
bool LinkUnnamed(int fd, int folder, const std::string& name, std::string& linked) {
    char self[40];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = TemporaryNameOf(name, ".tmp");
        if (candidate.empty())
            return false;
        if (::linkat(AT_FDCWD, self, folder, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno == ENOENT && ::linkat(fd, "", folder, candidate.c_str(), AT_EMPTY_PATH) == 0)) {
            linked = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Gives the new file the old one's owner and group where the user may (a privileged user may);
// where it may not, the file belongs to the user who saved it, as any new file would.
void KeepOwner(int fd, const Permissions& permissions) {
    if (permissions.owner &&
        (permissions.owner->first != ::geteuid() || permissions.owner->second != ::getegid())) {
        ::fchown(fd, permissions.owner->first, permissions.owner->second);
    }
}

void SyncFolder(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes the new file of `target` under a temporary name in its folder, private to the user
// until it is whole, then with `permissions`: that name, or empty with `failure` set (and no
// file left).
std::string WriteTemporary(const SaveLocation& target, const Permissions& permissions,
                           const SaveWriter& write, SaveResult& failure) {
    std::string temporary;  // stays empty while the file has no name
    int fd = ::openat(target.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        fd = CreateNamed(target.folder, target.name, temporary);
    if (fd < 0) {
        failure = SaveResult::OpenFailed;
        return {};
    }
    bool ok = write(fd);
    ok = ok && (!temporary.empty() || LinkUnnamed(fd, target.folder, target.name, temporary));
    if (ok) {
        KeepOwner(fd, permissions);
        ok = ::fchmod(fd, permissions.mode) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        return temporary;
    if (!temporary.empty())
        ::unlinkat(target.folder, temporary.c_str(), 0);
    failure = SaveResult::WriteFailed;
    return {};
}

// How a set's new file took its target's name, so that the set can be taken back.
enum class Placed { Failed, New, Exchanged, Replaced };

// Puts the new file `temporary` at its target's name. An old file is exchanged with it, so that
// it stays under the temporary name until the whole set is in (where the file system cannot
// exchange, it is replaced outright); a name that was free is taken only while it still is.
Placed Place(const SaveLocation& target, const std::string& temporary) {
    const char* const from = temporary.c_str();
    const char* const to = target.name.c_str();
    if (target.exists) {
        if (::renameat2(target.folder, from, target.folder, to, RENAME_EXCHANGE) == 0)
            return Placed::Exchanged;
        if (errno != EINVAL && errno != ENOSYS)
            return Placed::Failed;
        return ::renameat(target.folder, from, target.folder, to) == 0 ? Placed::Replaced
                                                                       : Placed::Failed;
    }
    if (::renameat2(target.folder, from, target.folder, to, RENAME_NOREPLACE) == 0)
        return Placed::New;
    if (errno != EINVAL && errno != ENOSYS)
        return Placed::Failed;
    return ::renameat(target.folder, from, target.folder, to) == 0 ? Placed::New : Placed::Failed;
}

// Takes a placed file back: the old file returns to its name, a new one goes.
void TakeBack(const SaveLocation& target, const std::string& temporary, Placed placed) {
    if (placed == Placed::Exchanged)
        ::renameat2(target.folder, temporary.c_str(), target.folder, target.name.c_str(),
                    RENAME_EXCHANGE);
    else if (placed == Placed::New)
        ::unlinkat(target.folder, target.name.c_str(), 0);
}

}  // namespace

SaveResult SaveFileSafely(const std::string& path, const SaveWriter& write) {
    const FileToSave file{path, write};
    return SaveFilesSafely({&file, 1}).result;
}

FilesSaveResult SaveFilesSafely(std::span<const FileToSave> files) {
    std::vector<SaveLocation> targets(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!LocateSave(files[i].path, targets[i]))
            return {SaveResult::OpenFailed, i};
    }
    std::vector<std::string> temporaries;
    const auto discardFrom = [&](std::size_t first) {
        for (std::size_t i = first; i < temporaries.size(); ++i)
            ::unlinkat(targets[i].folder, temporaries[i].c_str(), 0);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        RemoveStaleTemporaries(targets[i].folder, targets[i].name);
        const Permissions permissions =
            PermissionsOf(files[i].permissionsOfFirst ? targets.front() : targets[i]);
        SaveResult failure = SaveResult::WriteFailed;
        std::string temporary = WriteTemporary(targets[i], permissions, files[i].write, failure);
        if (temporary.empty()) {
            discardFrom(0);
            return {failure, i};
        }
        temporaries.push_back(std::move(temporary));
    }
    if (files.size() == 1) {
        if (::renameat(targets[0].folder, temporaries[0].c_str(), targets[0].folder,
                       targets[0].name.c_str()) != 0) {
            discardFrom(0);
            return {SaveResult::WriteFailed, 0};
        }
    } else {
        std::vector<Placed> placed;
        for (std::size_t i = 0; i < files.size(); ++i) {
            placed.push_back(Place(targets[i], temporaries[i]));
            if (placed.back() != Placed::Failed)
                continue;
            for (std::size_t j = 0; j < i; ++j)
                TakeBack(targets[j], temporaries[j], placed[j]);
            discardFrom(0);
            return {SaveResult::WriteFailed, i};
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (placed[i] == Placed::Exchanged)
                ::unlinkat(targets[i].folder, temporaries[i].c_str(), 0);
        }
    }
    for (const SaveLocation& target : targets)
        SyncFolder(target.folder);
    return {};
}

std::string SavedFilePath(const std::string& path) {
    return EndOfLinks(path).value_or(path);
}

}  // namespace platform
