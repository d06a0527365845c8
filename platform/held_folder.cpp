#include "platform/held_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

HeldFolder::HeldFolder(const std::string& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {}

bool HeldFolder::IsAt(const std::string& path) const {
    struct stat held {};
    struct stat named {};
    return fd_.Get() >= 0 && ::fstat(fd_.Get(), &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           S_ISDIR(named.st_mode) && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool HeldFolder::Enter() const {
    return fd_.Get() >= 0 && ::fchdir(fd_.Get()) == 0;
}

}  // namespace platform
