#pragma once
// The names of the temporary files and folders that belong to a saved file, and their sweep.
// Each name is "." + 16 hex digits of a hash of the target's name + "-" + the process number +
// "-" + 12 random letters and digits (+ a suffix): nobody can foresee it, yet it tells whose
// target and whose process it serves, and it stays within the file system's limit on names
// whatever the target's length. Any thread.

#include <string>
#include <string_view>

namespace platform {

// A new temporary name of `target` (a name without folder) ending in `suffix`; empty when the
// system gives no random bytes.
std::string TemporaryNameOf(const std::string& target, std::string_view suffix);

// Removes, in `folder` (an open folder), the temporaries of `target` whose process no longer
// runs and that belong to the effective user: files, and folders with everything in them. A
// link, or an entry of another user's, is left as it is whatever its name.
void RemoveStaleTemporaries(int folder, const std::string& target);

// Removes `name` in `folder` with everything in it when it is a folder of the effective user's
// (never through a link); false when it is not, or is not wholly removed.
bool RemoveOwnFolder(int folder, const std::string& name);

}  // namespace platform
