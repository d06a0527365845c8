#pragma once
// A folder this process made, held open so that it stays the folder it reaches: should its name
// later lead elsewhere (a temporary-folder cleaner removed it and someone made a folder of that
// name), nothing is entered, listed or written through the name any more. Movable, not
// copyable; the folder is closed (not removed) with the object. Any thread, one at a time per
// object.

#include <string>

#include "platform/unique_fd.h"

namespace platform {

class HeldFolder {
  public:
    HeldFolder() = default;
    // Holds the folder at `path`, which must be a folder, not a link to one; nothing is held
    // when it is not or cannot be opened.
    explicit HeldFolder(const std::string& path);

    // Whether `path` still names the folder held (not a link to it); false when none is held.
    bool IsAt(const std::string& path) const;
    // Makes the folder held the current directory, wherever its name now leads; false when
    // none is held or it cannot be entered.
    bool Enter() const;

  private:
    UniqueFd fd_;
};

}  // namespace platform
