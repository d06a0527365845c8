#pragma once
// Saving a user's file so that the old file is intact or the new one whole, whatever happens:
// the new bytes go to a file in the target's folder that has no name while it is written (an
// unnamed file, where the file system offers one) or that is made new under a name nobody can
// foresee (platform/save_temporaries.h), never through a link, mode 0600 and the caller's.
// Once written and flushed it is named that way, gets the target's permissions (and owner,
// where the user may give it) and is renamed over the target.
//
// A symbolic link, or a chain of them, relative or absolute, is followed to the file it names,
// and that file is replaced or, where the link dangles, made in the folder the link names; the
// links stay as they are. A chain that loops or leads into a missing folder is refused.
//
// Only a regular file is ever replaced. A target that exists and is anything else (a character
// or block device, a FIFO, a socket, a folder) is refused, as `OpenFailed`, before anything is
// written or opened: a program reports it with its usual text for a file it cannot write and
// the node stays as it was. (Opening a FIFO to write through it could wait for ever for a
// reader, and renaming over a device would replace it.)
//
// A target that exists and that the effective user may not write is refused and left as it was;
// so is a save into a folder the user may not write. A root user, whom the system lets write
// anything, is refused a file or folder that carries no write permission bit at all, as a
// read-only file is meant to be kept.
//
// In a sticky folder that every user may write (a shared folder such as /tmp) another user may
// plant names: there a link, at the end of the path or in its folder part, is followed only
// when it belongs to the user or to the folder's owner, and an existing target that belongs to
// another user is refused (`OpenFailed`), as the kernel's protected_symlinks and protected_regular
// settings rule, whether or not the system applies them (platform/save_location.h).
//
// Every save of a target first removes, in the folder it writes in, the user's own temporary
// files and folders of that target left by processes that no longer run (a save killed
// half-way, a bitmap handed to Compactor), so none outlives the next save; it removes no link
// and nothing of another user's.
//
// Any thread; two saves of the same target at once leave one of the two contents.

#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace platform {

enum class SaveResult {
    Saved,
    OpenFailed,   // the target or its folder may not be written, the folder does not exist or
                  // no file could be made in it; nothing was written
    WriteFailed,  // writing, flushing or renaming failed; the target is as it was
};

// Writes the new content to `fd`, an open, empty file; false when it could not. Must not throw.
using SaveWriter = std::function<bool(int fd)>;

// Saves what `write` writes at `path` as described at the top. No file is left but the target.
SaveResult SaveFileSafely(const std::string& path, const SaveWriter& write);

// One file of a set saved together (SaveFilesSafely).
struct FileToSave {
    std::string path;
    SaveWriter write;
    // Takes the permissions (and owner, where the user may give it) that the set's first file
    // gets, instead of those of its own old file: a file made from another, as Compactor's
    // thumbnail from its panorama.
    bool permissionsOfFirst = false;
};

struct FilesSaveResult {
    SaveResult result = SaveResult::Saved;
    std::size_t failed = 0;  // the index of the file that failed, when not Saved
};

// Saves a set of files all or none: every target is checked (as SaveFileSafely checks one)
// before anything is written, every new file is written whole before any target is replaced,
// and then each takes its target's place in turn, an old file exchanged with it and kept under
// its temporary name until the whole set is in. When a check, a write or a placing fails (a
// name that was free at the check no longer is, say), the files already placed are taken back,
// so every target is as it was and no temporary file is left; only a file system that cannot
// exchange two names replaces an old file outright, which a later failure cannot take back.
FilesSaveResult SaveFilesSafely(std::span<const FileToSave> files);

// The file that a save of `path` replaces or makes: `path` with every symbolic link in it
// resolved (a relative link's text goes on from the link's folder); `path` itself when its
// links loop or one may not be followed (a save of it is then refused).
std::string SavedFilePath(const std::string& path);

}  // namespace platform
