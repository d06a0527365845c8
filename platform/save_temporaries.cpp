#include "platform/save_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <vector>

#include "platform/files.h"

namespace platform {
namespace {

// Folders nested deeper than this in a temporary folder are left; the suite nests none.
constexpr int kMaxDepth = 8;

// "." and a hash of the target's name: the start of every temporary name of that target.
std::string TemporaryPrefix(const std::string& target) {
    std::uint64_t hash = 14695981039346656037ULL;  // 64-bit FNV-1a
    for (const unsigned char c : target) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char text[20];
    std::snprintf(text, sizeof text, ".%016llx-", static_cast<unsigned long long>(hash));
    return text;
}

// The names in the open folder `fd`, without "." and ".."; `fd` stays open.
std::vector<std::string> Names(int fd) {
    std::vector<std::string> names;
    const int listing = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return names;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

bool RemoveOwnFolderAt(int folder, const std::string& name, int depth) {
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool emptied = ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid();
    for (const std::string& entry : emptied ? Names(fd) : std::vector<std::string>{}) {
        struct stat inner {};
        const bool isFolder = ::fstatat(fd, entry.c_str(), &inner, AT_SYMLINK_NOFOLLOW) == 0 &&
                              S_ISDIR(inner.st_mode);
        const bool removed = isFolder ? depth < kMaxDepth && RemoveOwnFolderAt(fd, entry, depth + 1)
                                      : ::unlinkat(fd, entry.c_str(), 0) == 0;
        emptied = removed && emptied;
    }
    ::close(fd);
    return emptied && ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0;
}

}  // namespace

std::string TemporaryNameOf(const std::string& target, std::string_view suffix) {
    static constexpr char kLetters[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    unsigned char random[12];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        return {};
    std::string name = TemporaryPrefix(target) + std::to_string(::getpid()) + "-";
    for (const unsigned char byte : random)
        name += kLetters[byte % (sizeof kLetters - 1)];
    return name += suffix;
}

void RemoveStaleTemporaries(int folder, const std::string& target) {
    const std::string prefix = TemporaryPrefix(target);
    for (const std::string& name : Names(folder)) {
        if (!name.starts_with(prefix))
            continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        pid_t pid = 0;
        const char* const last = rest.data() + rest.size();
        const auto [end, fault] = std::from_chars(rest.data(), last, pid);
        if (fault != std::errc() || end == last || *end != '-' || pid <= 0 || pid == ::getpid() ||
            ProcessRunning(static_cast<std::uint32_t>(pid))) {
            continue;
        }
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            info.st_uid != ::geteuid()) {
            continue;
        }
        if (S_ISREG(info.st_mode))
            ::unlinkat(folder, name.c_str(), 0);
        else if (S_ISDIR(info.st_mode))
            RemoveOwnFolder(folder, name);
    }
}

bool RemoveOwnFolder(int folder, const std::string& name) {
    return RemoveOwnFolderAt(folder, name, 0);
}

}  // namespace platform
