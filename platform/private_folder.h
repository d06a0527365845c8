#pragma once
// A folder of the caller's own beside the file that a save of a target replaces or makes, for
// a file handed to another program that writes the target (the seamed bitmap Compactor reads):
// made new (never through a link) with mode 0700 under a temporary name of that target that
// nobody can foresee (platform/save_temporaries.h), so no other user can read, replace or
// remove what is in it. It goes, with everything in it, when the object goes, whatever
// happened meanwhile, and when a termination signal ends the process (platform/end_by_signal.h
// calls RemovePrivateFoldersAtEnd); should this process be killed outright, the next save of the
// target removes it (platform/safe_save.h).
//
// Created and destroyed on one thread; `Path` may be read from any. At most
// kMaxLivePrivateFolders live at once are removed at a signal's end; others wait for the sweep.

#include <string>

namespace platform {

inline constexpr int kMaxLivePrivateFolders = 8;

class PrivateFolderBeside {
  public:
    // Makes the folder beside the file a save of `target` replaces or makes (SavedFilePath).
    // None is made, and `Path` is empty, when a save of `target` would be refused before
    // anything is written (platform/safe_save.h) or the folder cannot be made.
    explicit PrivateFolderBeside(const std::string& target);
    PrivateFolderBeside(const PrivateFolderBeside&) = delete;
    PrivateFolderBeside& operator=(const PrivateFolderBeside&) = delete;
    // Removes the folder with everything in it.
    ~PrivateFolderBeside();

    // The folder's path, without a trailing "/"; empty when none was made.
    const std::string& Path() const { return path_; }

  private:
    int parent_ = -1;  // the folder it lies in, open as a path
    int slot_ = -1;    // its entry among the folders removed at a signal's end; -1: none
    std::string name_;
    std::string path_;
};

// Removes the files in every live private folder, then the folders (a folder inside one is left,
// and so is its parent). Async-signal-safe, for the end of a process by a signal; any thread.
void RemovePrivateFoldersAtEnd();

}  // namespace platform
