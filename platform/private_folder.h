#pragma once
// A folder of the caller's own beside the file that a save of a target replaces or makes, for
// a file handed to another program that writes the target (the seamed bitmap Compactor reads):
// made new (never through a link) with mode 0700 under a temporary name of that target that
// nobody can foresee (platform/save_temporaries.h), so no other user can read, replace or
// remove what is in it. It goes, with everything in it, when the object goes, whatever
// happened meanwhile; should this process be killed first, the next save of the target removes
// it (platform/safe_save.h).
//
// Created and destroyed on one thread; `Path` may be read from any.

#include <string>

namespace platform {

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
    std::string name_;
    std::string path_;
};

}  // namespace platform
