#pragma once
// Where a save of a path writes (platform/safe_save.h): the chain of symbolic links from the
// path is followed to the file it ends at, that file's folder is opened and the file is checked
// before anything is written. In a sticky folder that every user may write (a shared folder
// such as /tmp) the rules of the kernel's protected_symlinks and protected_regular settings
// hold whether or not the system applies them: a link is followed only when it belongs to the
// user or to the folder's owner, and an existing file that belongs to another user is refused.
// Any thread.

#include <sys/stat.h>

#include <optional>
#include <string>

namespace platform {

// The file `path` names with every symbolic link in it resolved, in its folder part as at its
// end, as the system resolves them (a relative link's text goes on from the link's folder): a
// path free of links unless its last name is one that cannot be read. Names that do not exist
// are kept as they stand. Nothing when the links loop, run longer than the system would follow,
// or one may not be followed (above).
std::optional<std::string> EndOfLinks(const std::string& path);

// The file a save replaces or makes, found and checked before anything is written. Not
// copyable; closes its folder.
struct SaveLocation {
    SaveLocation() = default;
    SaveLocation(const SaveLocation&) = delete;
    SaveLocation& operator=(const SaveLocation&) = delete;
    ~SaveLocation();

    std::string folderPath;
    std::string name;
    int folder = -1;  // the folder, open as a path
    bool exists = false;
    struct stat existing {};
};

// Follows `path` to the file that a save replaces or makes and checks that it may be saved:
// false when the save is refused (the chain may not be followed or leads nowhere, the folder or
// the file may not be written, the file is no regular file, the name is too long, or the file
// lies in a shared folder and belongs to another user). `target` is then partly filled.
bool LocateSave(const std::string& path, SaveLocation& target);

}  // namespace platform
