#pragma once
// Keeps the open panorama's extraction folder in step with the record of embedded files, for
// the actions that need a file on disk (Test Hotspot, the tour). The folder is a convenience
// only: what it holds or lacks never changes the record. Any thread, but not while anything
// else uses the folder.

#include <string>

#include "apps/linksmith/embedded_file_record.h"

// `directory` is the extraction folder with its final "/"; `before` the record the folder was
// last brought in line with, `after` the record now. Deletes every "~..." file that no entry of
// `after` names (byte for byte: "~a.txt" and "~A.txt" are two files) and writes "~name" for
// every "~" entry of `after` that `before` did not hold or that the folder lacks (a file the
// user added, one replaced, one a cleaner took). `directory` is the engine's own folder
// (ViewerEngine::TempExtractDirectory, empty when its name no longer leads there: nothing is
// then written); a file that cannot be written whole is not left behind, and is missing from the
// folder only.
void SynchroniseExtractedFiles(const std::string& directory, const EmbeddedFileRecord& before,
                               const EmbeddedFileRecord& after);
