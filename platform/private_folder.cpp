#include "platform/private_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/save_location.h"
#include "platform/save_temporaries.h"

namespace platform {
namespace {

// Tries this many fresh names before giving up.
constexpr int kNameAttempts = 100;

// A live folder as a signal handler can reach it: its parent's descriptor, published after its
// name is written, and -1 while the entry is free.
struct LiveFolder {
    std::atomic<int> parent{-1};
    char name[NAME_MAX + 1] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);

LiveFolder g_liveFolders[kMaxLivePrivateFolders];
std::atomic<bool> g_slotTaken[kMaxLivePrivateFolders];

int TakeSlot(int parent, const std::string& name) {
    if (name.size() > NAME_MAX)
        return -1;
    for (int slot = 0; slot < kMaxLivePrivateFolders; ++slot) {
        if (g_slotTaken[slot].exchange(true))
            continue;
        std::memcpy(g_liveFolders[slot].name, name.c_str(), name.size() + 1);
        g_liveFolders[slot].parent.store(parent, std::memory_order_release);
        return slot;
    }
    return -1;
}

void FreeSlot(int slot) {
    if (slot < 0)
        return;
    g_liveFolders[slot].parent.store(-1, std::memory_order_release);
    g_slotTaken[slot].store(false);
}

// Unlinks the plain entries of the folder `name` in `parent`, then the folder; only system calls.
void RemoveFilesAndFolder(int parent, const char* name) {
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    alignas(8) char entries[4096];
    for (;;) {
        const long bytes = ::syscall(SYS_getdents64, folder, entries, sizeof entries);
        if (bytes <= 0)
            break;
        for (long at = 0; at < bytes;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(entries + at);
            if (entry->d_type != DT_DIR)
                ::unlinkat(folder, entry->d_name, 0);
            at += entry->d_reclen;
        }
    }
    ::close(folder);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

}  // namespace

void RemovePrivateFoldersAtEnd() {
    const int saved = errno;
    for (LiveFolder& folder : g_liveFolders) {
        const int parent = folder.parent.exchange(-1, std::memory_order_acquire);
        if (parent >= 0)
            RemoveFilesAndFolder(parent, folder.name);
    }
    errno = saved;
}

PrivateFolderBeside::PrivateFolderBeside(const std::string& target) {
    SaveLocation location;
    if (!LocateSave(target, location))
        return;
    for (int attempt = 0; attempt < kNameAttempts && name_.empty(); ++attempt) {
        std::string candidate = TemporaryNameOf(location.name, "");
        if (candidate.empty())
            return;
        if (::mkdirat(location.folder, candidate.c_str(), 0700) == 0)
            name_ = std::move(candidate);
        else if (errno != EEXIST)
            return;
    }
    if (name_.empty())
        return;
    parent_ = std::exchange(location.folder, -1);
    path_ = location.folderPath + "/" + name_;
    slot_ = TakeSlot(parent_, name_);
}

PrivateFolderBeside::~PrivateFolderBeside() {
    if (parent_ < 0)
        return;
    FreeSlot(slot_);
    RemoveOwnFolder(parent_, name_);
    ::close(parent_);
}

}  // namespace platform
