#pragma once
// The editor's own record of the files the open panorama carries: each entry is a name and the
// place of its bytes, in the held panorama's "FILE" section or in the private copy made when the
// user added it. The record is made from the file at the open and after each save, changed by
// the embedded-files dialog, and written as it stands by the save; the extraction folder plays
// no part in it. Entries share the files that hold their bytes: each stays open while an entry
// (or the editor) holds it. Any thread, one at a time per record.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/linksmith/held_file.h"

struct EmbeddedFile {
    std::string name;  // as stored; the files that actions reach begin with "~"
    std::uint64_t size = 0;
    std::shared_ptr<const HeldFile> holder;  // the file whose bytes [offset, offset + size) it is
    std::uint64_t offset = 0;
    // The folder of the file the user added it from; empty for an entry of the panorama.
    std::string addedFrom;

    bool operator==(const EmbeddedFile&) const = default;
};

using EmbeddedFileRecord = std::vector<EmbeddedFile>;

// The entries of the "FILE" section of the panorama `file` in section order, as
// ParseFileSection walks it (names that are not plain file names left out). Empty when the file
// has no such section or one longer than any within the section's bounds, which the open
// refuses; nothing when the file cannot be read. May throw std::bad_alloc; the section is held
// only while it is walked.
std::optional<EmbeddedFileRecord> ReadEmbeddedFileRecord(
    const std::shared_ptr<const HeldFile>& file);

// The bytes of `entry`; nothing when its holder gives fewer (a file cut short since). May throw
// std::bad_alloc.
std::optional<std::vector<std::uint8_t>> ReadEmbeddedBytes(const EmbeddedFile& entry);
