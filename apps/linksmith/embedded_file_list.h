#pragma once
// The rows of the embedded-files dialog over a copy of the editor's record of embedded files
// (embedded_file_record.h): a row for every entry whose name begins with "~", in record order,
// with its name without the "~", where it comes from ("[embedded]" for an entry of the
// panorama, else the folder of the file the user added) and its size. Entries named otherwise,
// which no action reaches, stay in the record unlisted. Two entries whose names differ only in
// letter case (two files on Linux) are two rows; a new file's name must differ from every
// listed one regardless of case. No Qt here; UI thread (refusals are shown in message boxes).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "apps/linksmith/embedded_file_record.h"
#include "platform/window.h"

// The source of an entry the panorama holds.
inline constexpr const char* kEmbeddedSource = "[embedded]";
inline constexpr const char* kDuplicateEmbeddedNameText =
    "All embedded files must have unique names.";

struct EmbeddedFileRow {
    std::string name;    // without the leading "~"
    std::string source;  // kEmbeddedSource, or the new file's folder
    std::uint64_t size = 0;
};

// The size in decimal with a comma between every group of three digits from the right.
std::string FormatFileSize(std::uint64_t size);

// Whether two file names are the same when letter case is ignored.
bool SameFileName(const std::string& a, const std::string& b);

class EmbeddedFileList {
  public:
    // Edits a copy of `record`; `owner` owns the message boxes.
    explicit EmbeddedFileList(EmbeddedFileRecord record = {},
                              platform::WindowHandle owner = platform::kNoWindow)
        : owner_(owner), record_(std::move(record)) {}

    // Shows the refusals in place of the box owned by `owner` (a dialog editing the list shows
    // them over itself); an empty one restores that box.
    void SetMessage(std::function<void(const char* text)> show) { showMessage_ = std::move(show); }

    // Adds the file at the full path `path` (bytes) as "~" and its name, copied at once into a
    // file of the editor's own, so that whatever becomes of it later the entry keeps the bytes
    // it had. Only a regular file is taken (anything else, a missing file too, is skipped
    // without a word, and a FIFO is never waited on). Refused with a message, the list
    // unchanged: a name that a listed row has in any letter case (kDuplicateEmbeddedNameText),
    // a file that would take the record beyond the "FILE" section's bounds ("Insufficient
    // System Memory.", before it is copied), a copy that cannot be written ("File I/O Error.").
    // True when a row was added.
    bool AddEmbeddedFileRow(const std::string& path);
    // Removes the entries of the rows at the given indices (any order; out-of-range ones are
    // ignored); later rows move up.
    void RemoveRows(std::span<const int> rows);

    std::vector<EmbeddedFileRow> Rows() const;
    // The record as edited, unlisted entries included.
    const EmbeddedFileRecord& Record() const { return record_; }

  private:
    // The record's index of every row.
    std::vector<std::size_t> ListedEntries() const;
    void Refuse(const char* text) const;

    platform::WindowHandle owner_;
    std::function<void(const char*)> showMessage_;
    EmbeddedFileRecord record_;
};
