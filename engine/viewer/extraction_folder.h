#pragma once
// The folder an engine extracts a panorama's embedded files into: made new by the engine itself
// under the temporary folder, mode 0700, named "~HV<process id>.XXXXXX" where mkdtemp puts six
// characters nobody can foresee, so that no one else can hold its name beforehand, nor two
// engines or processes share one. Only the folder made so is used: its path is the engine's
// only way to it. A process that ends without closing its panorama (killed outright) leaves its
// folder behind; the next load of any process of the same user removes it. Any thread;
// these touch only the file system.

#include <optional>
#include <string>

// Makes a new extraction folder; its path, ending in "/". Nothing when it cannot be made.
std::optional<std::string> CreateExtractionFolder();

// Removes, with everything in them, the extraction folders under the temporary folder whose
// process no longer runs and that are folders of this user's (not links to one). Every other
// entry, a folder of a running process (this one included) or of another user, a link, a file,
// is left as it is; a folder that cannot be removed is left for a later try.
void RemoveStaleExtractionFolders();
