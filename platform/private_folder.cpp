#include "platform/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/save_location.h"
#include "platform/save_temporaries.h"

namespace platform {
namespace {

// Tries this many fresh names before giving up.
constexpr int kNameAttempts = 100;

}  // namespace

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
}

PrivateFolderBeside::~PrivateFolderBeside() {
    if (parent_ < 0)
        return;
    RemoveOwnFolder(parent_, name_);
    ::close(parent_);
}

}  // namespace platform
